/*
 * Checks the report grouping rules: natural keys that zero-pad runs of digits, the ranks given to
 * month and aging band labels, and class keys built from a sort order, a name and a section. The
 * helpers turn a list of band labels into two-cell rows and run them through
 * ReportGrouping::inGroups with column 0 as the group column. They then read back the labels in
 * the order their bands come out. Each order function wraps one ReportGrouping order call as a
 * GroupOrderFunction, so a case can use month, aging or class ranking, or none for plain text
 * order.
 */
#include "features/reports/domain/report_grouping.h"

#include "features/reports/domain/report_texts.h"

#include <gtest/gtest.h>

namespace nivora {
namespace {

// Gives inGroups the cells of a row; the rows here already are their cells, so each is returned as
// it is.
QStringList cellsOf(const QStringList& row) {
    return row;
}

// The band labels of rows put in band order.
QStringList bands(const QList<QStringList>& rows, const std::optional<GroupOrderFunction>& order) {
    QStringList labels;
    for (const QStringList& row : ReportGrouping::inGroups(rows, 0, cellsOf, order)) {
        // A label is added only when it differs from the last one added, so a band's run of rows
        // yields it once; rows of one band left apart would list it twice and fail the comparison.
        if (labels.isEmpty() || labels.constLast() != row.value(0)) {
            labels.append(row.value(0));
        }
    }
    return labels;
}

QList<QStringList> rowsOf(const QStringList& keys) {
    QList<QStringList> rows;
    for (const QString& key : keys) {
        // Each row is its key, then its position, e.g. {"Mar 2025", "0"}, {"Jan 2025", "1"};
        // rows.size() is read before the append, so positions start at 0.
        rows.append({key, QString::number(rows.size())});
    }
    return rows;
}

// Ranks by monthOrder, which the second test shows is the year times 12 plus the month index from
// 0, so "Dec 2024" (24299) comes before "Jan 2025" (24300).
const GroupOrderFunction byMonth = [](const QString& key) {
    return GroupOrder(ReportGrouping::monthOrder(key));
};
const GroupOrderFunction byAging = [](const QString& key) {
    return GroupOrder(ReportGrouping::agingOrder(key));
};

TEST(ReportGrouping, NaturalKeysPadEveryRunOfDigits) {
    struct Case {
        const char* text;
        const char* key;
    };
    // Each run of digits is padded with zeros to eight places and letters are lowered, so "Class
    // 9" becomes "class 00000009" and sorts before "class 00000010"; a run of eight or more digits
    // stays as it is, and the empty text gives the empty key.
    const Case cases[] = {
        {"Class 9", "class 00000009"},
        {"Class 10 - B", "class 00000010 - b"},
        {"Grade 1a2", "grade 00000001a00000002"},
        {"Roll 123456789", "roll 123456789"},
        {"12345678", "12345678"},
        {"", ""},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(ReportGrouping::natural(QString::fromUtf8(test.text)),
                  QString::fromUtf8(test.key))
            << test.text;
    }
}

TEST(ReportGrouping, MonthAndAgingKeysOrderTheirBands) {
    struct Case {
        const char* key;
        qint64 month;
        qint64 aging;
    };
    // The rank monthOrder gives any label it does not read as a month, placing it after every
    // month; agingOrder gives such a label 5, after "Not yet due" at 0 and the four day bands at 1
    // to 4.
    const qint64 last = qint64(1) << 30;
    // Only the exact form of a capitalised short month, a space and a year reads as a month: a
    // month with no year, trailing text after the year, or a lower-case month all take the last
    // rank.
    const Case cases[] = {
        {"Jan 2025", 2025 * 12 + 0, 5}, {"Dec 2024", 2024 * 12 + 11, 5},
        {"Advance", last, 5},           {"Mar", last, 5},
        {"Mar 2025 x", last, 5},        {"mar 2025", last, 5},
        {"Not yet due", last, 0},       {"1-30 days", last, 1},
        {"31-60 days", last, 2},        {"61-90 days", last, 3},
        {"Over 90 days", last, 4},      {"", last, 5},
    };
    for (const Case& test : cases) {
        const QString key = QString::fromUtf8(test.key);
        EXPECT_EQ(ReportGrouping::monthOrder(key), test.month) << test.key;
        EXPECT_EQ(ReportGrouping::agingOrder(key), test.aging) << test.key;
    }
    // billingMonth takes the month numbered from 1, so 3 gives "Mar 2025", the form monthOrder
    // reads back.
    EXPECT_EQ(ReportTexts::billingMonth(2025, 3), QStringLiteral("Mar 2025"));
    EXPECT_EQ(ReportTexts::billingMonth(2024, 12), QStringLiteral("Dec 2024"));
}

TEST(ReportGrouping, BandsComeInTheirNaturalOrderAndRowsKeepTheirsWithin) {
    struct Case {
        const char* what;
        QStringList keys;
        std::optional<GroupOrderFunction> order;
        QStringList bands;
    };
    // Each case lists row keys, an order function or none, and the bands expected; "Later" and
    // "Advance" both take the last month rank, so they tie and keep the order they came in.
    const QList<Case> cases = {
        {"months in calendar order, not alphabetical",
         {"Mar 2025", "Jan 2025", "Dec 2024", "Feb 2025", "Jan 2025"},
         byMonth,
         {"Dec 2024", "Jan 2025", "Feb 2025", "Mar 2025"}},
        {"the advance rows after every month",
         {"Advance", "Apr 2025", "May 2025"},
         byMonth,
         {"Apr 2025", "May 2025", "Advance"}},
        {"aging bands whatever the amounts",
         {"Over 90 days", "31-60 days", "1-30 days", "61-90 days"},
         byAging,
         {"1-30 days", "31-60 days", "61-90 days", "Over 90 days"}},
        {"plain text order without an order",
         {"Unpaid", "Part paid", "Paid", "Overdue"},
         std::nullopt,
         {"Overdue", "Paid", "Part paid", "Unpaid"}},
        {"unreadable months keep the order they came in",
         {"Later", "Jan 2025", "Advance"},
         byMonth,
         {"Jan 2025", "Later", "Advance"}},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(bands(rowsOf(test.keys), test.order), test.bands) << test.what;
    }

    // Within a band the rows keep the order the report made; a short row has the empty key.
    const QList<QStringList> rows = {{"B", "1"}, {"A", "2"}, {"B", "3"}, {}, {"A", "4"}};
    // With column 0 as the group column and no order function, bands sort by plain text; the empty
    // row reads an empty key and sorts first, and A's rows 2 and 4 and B's rows 1 and 3 keep their
    // input order.
    EXPECT_EQ(ReportGrouping::inGroups(rows, 0, cellsOf, std::nullopt),
              (QList<QStringList>{{}, {"A", "2"}, {"A", "4"}, {"B", "1"}, {"B", "3"}}));
    // Without a group column the rows come back exactly as given.
    EXPECT_EQ(ReportGrouping::inGroups(rows, std::nullopt, cellsOf, std::nullopt), rows);
}

TEST(ReportGrouping, ClassesFollowTheSchoolsOrderThenTheirNamesNaturally) {
    // Maps each "Name - Section" label, the form a band label takes, to its class key.
    ReportGrouping::ClassKeys keys;
    const auto add = [&](const char* name, const char* section, qint64 sortOrder) {
        keys.insert(QString::fromUtf8(name) + QStringLiteral(" - ") + QString::fromUtf8(section),
                    ReportGrouping::classKey(QString::fromUtf8(name), QString::fromUtf8(section),
                                             sortOrder));
    };
    add("Prep", "A", 2);
    add("Matric", "A", 10);
    add("Nursery", "A", 1);
    add("Class 10", "A", 5);
    add("Class 2", "B", 5);
    add("Class 2", "A", 5);
    // The key is the sort order padded to eight digits, the natural key of the name and the
    // lowered section, joined by bars, so comparing keys ranks by sort order, then name, then
    // section.
    EXPECT_EQ(ReportGrouping::classKey("Class 2", "A", 5),
              QStringLiteral("00000005|class 00000002|a"));
    const GroupOrderFunction byClass = [&](const QString& key) {
        return GroupOrder(ReportGrouping::classOrder(keys, key));
    };
    // Nursery (1) and Prep (2) lead on sort order; of the three at 5, natural keys put Class 2
    // before Class 10, and section A before B; Matric (10) follows, and the two labels missing
    // from the keys come after every known class.
    EXPECT_EQ(bands(rowsOf({"Matric - A", "Old Class 3 - A", "Class 10 - A", "Prep - A",
                            "Class 2 - B", "Old Class 12 - A", "Class 2 - A", "Nursery - A"}),
                    byClass),
              (QStringList{"Nursery - A", "Prep - A", "Class 2 - A", "Class 2 - B", "Class 10 - A",
                           "Matric - A", "Old Class 3 - A", "Old Class 12 - A"}));
}

}  // namespace
}  // namespace nivora
