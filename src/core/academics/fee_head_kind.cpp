/*
 * Converts FeeHeadKind to the text stored in the database and to the label shown to users, and
 * reads stored text back by trying each kind of all() in turn.
 */
#include "core/academics/fee_head_kind.h"

namespace nivora {

QList<FeeHeadKind> FeeHeadKinds::all() {
    // fromDb searches only this list, so a kind left out here could never be read back.
    return {FeeHeadKind::tuition, FeeHeadKind::recurring, FeeHeadKind::oneTime, FeeHeadKind::term,
            FeeHeadKind::seasonal};
}

QString FeeHeadKinds::dbValue(FeeHeadKind kind) {
    switch (kind) {
        case FeeHeadKind::tuition:
            return QStringLiteral("tuition");
        case FeeHeadKind::recurring:
            return QStringLiteral("recurring");
        case FeeHeadKind::oneTime:
            return QStringLiteral("one_time");
        case FeeHeadKind::term:
            return QStringLiteral("term");
        case FeeHeadKind::seasonal:
            return QStringLiteral("seasonal");
    }
    // Reached only for a value outside the enumerators, which is then stored as one_time.
    return QStringLiteral("one_time");
}

QString FeeHeadKinds::label(FeeHeadKind kind) {
    switch (kind) {
        case FeeHeadKind::tuition:
            return QStringLiteral("Monthly tuition (main fee)");
        case FeeHeadKind::recurring:
            return QStringLiteral("Every month (other fee)");
        case FeeHeadKind::oneTime:
            return QStringLiteral("Once a session");
        case FeeHeadKind::term:
            return QStringLiteral("Before each term");
        case FeeHeadKind::seasonal:
            return QStringLiteral("Only in certain months");
    }
    return QStringLiteral("Once a session");
}

// The match is exact and case-sensitive, so "Tuition" reads as oneTime.
FeeHeadKind FeeHeadKinds::fromDb(const QString& text) {
    for (const FeeHeadKind kind : all()) {
        if (dbValue(kind) == text) {
            return kind;
        }
    }
    return FeeHeadKind::oneTime;
}

}  // namespace nivora
