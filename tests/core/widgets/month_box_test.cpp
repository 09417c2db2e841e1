#include "core/widgets/month_box.h"

#include <gtest/gtest.h>

#include <QList>
#include <QTest>

namespace nivora {
namespace {

TEST(MonthBoxTest, HoldsTheFirstDayOfItsMonthAndStepsAcrossYears) {
    MonthBox box(QDate(2025, 11, 17));
    EXPECT_EQ(box.month(), QDate(2025, 11, 1));
    EXPECT_EQ(box.text(), "November 2025");
    QList<QDate> announced;
    QObject::connect(&box, &MonthBox::monthChanged,
                     [&announced](const QDate& month) { announced << month; });
    box.show();
    box.setFocus();

    // The arrow keys step the month on into the next year and back.
    QTest::keyClick(&box, Qt::Key_Up);
    QTest::keyClick(&box, Qt::Key_Up);
    EXPECT_EQ(box.text(), "January 2026");
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(box.month(), QDate(2025, 12, 1));

    // A day picked in the calendar stands for its month.
    box.setDate(QDate(2024, 2, 29));
    EXPECT_EQ(box.month(), QDate(2024, 2, 1));
    EXPECT_EQ(announced, QList<QDate>({QDate(2025, 12, 1), QDate(2026, 1, 1), QDate(2025, 12, 1),
                                       QDate(2024, 2, 1)}));
}

}  // namespace
}  // namespace nivora
