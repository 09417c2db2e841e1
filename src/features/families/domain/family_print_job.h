#pragma once

#include <QDate>
#include <QString>

#include <utility>

namespace nivora {

// What a family print preview is called and the name it offers when the document is saved
// or printed, for each family document, and what the month dialogs before them ask and start
// at. File names are made safe: family names can hold any character.
struct FamilyPrintJob {
    QString title;
    QString fileName;

    // "Family challans, March 2025 (3 families)".
    static FamilyPrintJob challans(const QDate& month, int familyCount);
    // "Family challan: Ahmed family, March 2025".
    static FamilyPrintJob challan(const QString& familyName, const QDate& month);
    // "Family statement: Ahmed family".
    static FamilyPrintJob statement(const QString& familyName);

    static QString challansQuestion() { return QStringLiteral("Print family challans"); }
    // The warning when no family has a child billed for the month asked for.
    static QString nothingToPrint() { return QStringLiteral("Nothing to print"); }
    static QString nobodyBilled(const QDate& month);
    static QString challanQuestion(const QString& familyName) {
        return QStringLiteral("Family challan for ") + familyName;
    }
    static QString statementQuestion(const QString& familyName) {
        return QStringLiteral("Family statement for ") + familyName;
    }
    // A family's sheet starts at its latest billed month, else at this month.
    static QDate challanStart(const std::optional<QDate>& latestBilled, const QDate& today);
    // A statement starts as the year up to this month: eleven months back to this one.
    static std::pair<QDate, QDate> statementStart(const QDate& today);
};

}  // namespace nivora
