#pragma once

#include "core/money.h"
#include "core/utils/report_table.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

namespace nivora::testing {

// The daily collection of a large school over years: every row with a stamp, a challan number,
// a name and a reference of its own, so that no two texts of a column are alike. References
// mix wide and narrow letters over many lengths, so that the longest is not the widest; the
// same rows come back for the same count.
inline ReportTable longCollection(int rowCount) {
    static const QStringList first = {"Ali",    "Sara",   "Bilal",  "Hina",   "Wajid",   "Mahnoor",
                                      "Tayyab", "Zara",   "Yousaf", "Ayesha", "Fatima",  "Muhammad",
                                      "Abdul",  "Waqas",  "Kiran",  "Mumtaz", "Iqbal",   "Wali",
                                      "Omar",   "Zainab", "Irfan",  "Moeez",  "Haleema", "Ilyas"};
    static const QStringList middle = {"",     "Ahmad ", "Ali ",  "Mumtaz ", "Wasim ", "Jamil ",
                                       "Ilm ", "Nawaz ", "Umar ", "Iqra ",   "Mehr ",  "Tahir "};
    static const QStringList last = {"Raza",   "Khan",    "Ahmed",    "Awan",     "Tariq",
                                     "Yaqoob", "Qureshi", "Faruqi",   "Wattoo",   "Javed",
                                     "Malik",  "Mirza",   "Chaudhry", "Warraich", "Iftikhar",
                                     "Lodhi",  "Minhas",  "Bhatti",   "Gill",     "Mughal"};
    const QString letters = QStringLiteral("WMmwiIl1jt.-/ abcdefghOQDG");
    QRandomGenerator random(47);
    const QDateTime start(QDate(2022, 4, 1), QTime(8, 0));

    ReportTable table;
    table.title = QStringLiteral("Daily Fee Collection Report");
    table.headers = {"Entered on", "Challan", "Student", "Reference", "Amount"};
    table.numericColumns = {4};
    table.freeTextColumns = {2, 3};
    qint64 total = 0;
    for (int row = 0; row < rowCount; ++row) {
        const QString name =
            first.at(row % first.size()) + QLatin1Char(' ') +
            middle.at(row / first.size() % middle.size()) +
            last.at(row / (first.size() * middle.size()) % last.size()) +
            (row < first.size() * middle.size() * last.size() ? QString()
                                                              : QStringLiteral(" %1").arg(row));
        QString reference = QString::number(row, 36).toUpper() + QLatin1Char('-');
        for (int length = random.bounded(2, 18); length > 0; --length) {
            reference += letters.at(random.bounded(letters.size()));
        }
        const Money amount(100 * random.bounded(1, 50000));
        total += amount.paisa();
        table.rows.append(
            {start.addSecs(60LL * 7 * row).toString(QStringLiteral("dd/MM/yyyy h:mm AP")),
             QStringLiteral("QV-%1-%2")
                 .arg(2204 + row / 4000)
                 .arg(row % 4000 + 1, 4, 10, QLatin1Char('0')),
             name, reference, amount.format()});
    }
    table.total = QStringList{"Total", "", "", QStringLiteral("%1 entries").arg(rowCount),
                              Money(total).format()};
    return table;
}

}  // namespace nivora::testing
