#pragma once

#include <QList>
#include <QString>

namespace nivora {

// How a fee head is billed.
enum class FeeHeadKind {
    tuition,
    recurring,
    oneTime,
    term,
    seasonal,
};

// The stored texts and labels of FeeHeadKind.
class FeeHeadKinds {
public:
    FeeHeadKinds() = delete;

    // Every kind, in the order the choices are offered.
    static QList<FeeHeadKind> all();
    // The text kept in fee_heads.kind ("one_time").
    static QString dbValue(FeeHeadKind kind);
    // The text shown to the user ("Once a session").
    static QString label(FeeHeadKind kind);
    // The kind stored as exactly `text`; any text it does not know reads as oneTime.
    static FeeHeadKind fromDb(const QString& text);
};

}  // namespace nivora
