/*
 * Builds the family list's count line and each family's caption from a FamilySummary. The caption
 * passes the children text and the formatted phone to joined, which drops empty parts.
 */
#include "features/families/domain/family_list_texts.h"

#include "core/fmt.h"

#include <QStringList>

namespace nivora {

QString FamilyListTexts::count(qsizetype families) {
    return QString::number(families) +
           (families == 1 ? QStringLiteral(" family") : QStringLiteral(" families"));
}

QString FamilyListTexts::children(const FamilySummary& summary) {
    // Equal counts, such as 3 of 3 on the roll, read "3 children", while 2 of 3 falls through to
    // the fraction.
    if (summary.onRoll == summary.children) {
        return QString::number(summary.children) +
               (summary.children == 1 ? QStringLiteral(" child") : QStringLiteral(" children"));
    }
    return QStringLiteral("%1 of %2 on the roll").arg(summary.onRoll).arg(summary.children);
}

QString FamilyListTexts::caption(const FamilySummary& summary) {
    const std::optional<QString>& phone = summary.family.phone;
    // A missing phone becomes an empty part, which joined leaves out, so no separator is left
    // dangling.
    return joined({children(summary), phone ? Fmt::phone(*phone) : QString()});
}

QString FamilyListTexts::joined(const QStringList& parts) {
    QStringList shown;
    for (const QString& part : parts) {
        if (!part.isEmpty()) {
            shown.append(part);
        }
    }
    return shown.join(QStringLiteral("  ·  "));
}

}  // namespace nivora
