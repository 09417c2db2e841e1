/*
 * Computes the keys that grouped reports sort their bands by: lower-case text with digit runs
 * padded, a month's number from its cell, an aging band's position, and a class's key from its
 * sort order, name and section. classOrder looks labels up in keys built by classKey and falls
 * back to a key placed after them.
 */
#include "features/reports/domain/report_grouping.h"

#include "features/fees/domain/aging_bucket.h"
#include "features/reports/domain/report_texts.h"

namespace nivora {

namespace {

constexpr int kNaturalDigits = 8;
constexpr qint64 kAfterEveryMonth = qint64(1) << 30;

// Only ASCII 0 to 9 count, so digits of other scripts stay as text and are not padded.
bool isDigit(QChar character) {
    return character >= QLatin1Char('0') && character <= QLatin1Char('9');
}

}  // namespace

QString ReportGrouping::natural(const QString& text) {
    const QString lower = text.toLower();
    QString result;
    result.reserve(lower.size() + kNaturalDigits);
    qsizetype index = 0;
    while (index < lower.size()) {
        if (!isDigit(lower.at(index))) {
            result.append(lower.at(index));
            ++index;
            continue;
        }
        qsizetype end = index;
        while (end < lower.size() && isDigit(lower.at(end))) {
            ++end;
        }
        const QString digits = lower.mid(index, end - index);
        // A run already eight digits or longer is kept as it is; "Class 9" becomes "class
        // 00000009".
        result.append(digits.size() < kNaturalDigits
                          ? digits.rightJustified(kNaturalDigits, QLatin1Char('0'))
                          : digits);
        index = end;
    }
    return result;
}

qint64 ReportGrouping::monthOrder(const QString& key) {
    const QStringList parts = key.split(QLatin1Char(' '));
    // split always yields at least one part, so constFirst is safe even for an empty key.
    const qsizetype month = ReportTexts::monthNames().indexOf(parts.constFirst());
    bool isYear = false;
    const int year = parts.size() == 2 ? parts.at(1).toInt(&isYear) : 0;
    if (month < 0 || !isYear) {
        return kAfterEveryMonth;
    }
    // For "Mar 2025": 2025 × 12 + 2 = 24302.
    return qint64(year) * 12 + month;
}

qint64 ReportGrouping::agingOrder(const QString& key) {
    for (const AgingBucket::Value bucket : AgingBucket::all()) {
        if (AgingBucket(bucket).label() == key) {
            return static_cast<qint64>(bucket);
        }
    }
    return static_cast<qint64>(AgingBucket::all().size());
}

QString ReportGrouping::classKey(const QString& name, const QString& section, qint64 sortOrder) {
    return QString::number(sortOrder).rightJustified(kNaturalDigits, QLatin1Char('0')) +
           QLatin1Char('|') + natural(name) + QLatin1Char('|') + natural(section);
}

QString ReportGrouping::classOrder(const ClassKeys& keys, const QString& label) {
    const auto found = keys.constFind(label);
    if (found != keys.constEnd()) {
        return *found;
    }
    return QStringLiteral("99999999|") + natural(label);
}

}  // namespace nivora
