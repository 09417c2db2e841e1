/*
 * Exercises ChallanBuilder, which turns a Request into a ChallanDraft of lines, totals, dates and
 * an optional skip reason. A Request holds a student, a session, a month, fee heads, class fees,
 * term charges, seasonal heads, periods already billed, a cancelled month, concessions and
 * arrears. The helpers below build a small request around one active student in class 7 billed
 * tuition of 2,000, and each test changes only the part it checks. Standalone tests call build,
 * applyConcessions, dueDate and number directly. The fixture tests feed FixtureSchool::requestFor
 * into build for whole months and compare every line.
 */
#include "features/fees/domain/challan_builder.h"

#include "support/fixture_school.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <utility>
#include <vector>

namespace nivora {
namespace {

using testing::rupees;

// Distinct head ids let classFees, termCharges and concession headIds point at heads by id.
constexpr qint64 tuitionId = 1;
constexpr qint64 transportId = 2;
constexpr qint64 admissionId = 3;
constexpr qint64 examId = 4;
constexpr qint64 sportsId = 5;

// Only id, name, kind and default amount are set, so each test varies just the field it checks;
// the default amount is zero Money unless given.
FeeHead head(qint64 id, const QString& name, FeeHeadKind kind, Money defaultAmount = Money()) {
    FeeHead feeHead;
    feeHead.id = id;
    feeHead.name = name;
    feeHead.kind = kind;
    feeHead.defaultAmount = defaultAmount;
    return feeHead;
}

// The defaults give an active student in class 7 admitted before the April 2025 session, so every
// session month is billable unless a test changes status, class or admission date.
Student pupil(StudentStatus status = StudentStatus::active, qint64 classId = 7,
              const QDate& admitted = QDate(2024, 1, 5)) {
    return Student(Student::Fields{.id = 42,
                                   .grNo = QStringLiteral("42"),
                                   .fullName = QStringLiteral("Ayesha"),
                                   .classId = classId,
                                   .admissionDate = admitted,
                                   .status = status});
}

// A class billed tuition 2,000 every month in a session starting April 2025.
ChallanBuilder::Request request(int year = 2025, int month = 4) {
    // The session matters: draft.sessionId is checked as 3, and its April start is what makes
    // April the first billed month for one-time heads.
    Session session;
    session.id = 3;
    session.startDate = QDate(2025, 4, 1);
    session.endDate = QDate(2026, 3, 31);
    return ChallanBuilder::Request{
        .student = pupil(),
        .session = session,
        .year = year,
        .month = month,
        .dueDay = 10,
        .feeHeads = {head(tuitionId, QStringLiteral("Tuition Fee"), FeeHeadKind::tuition)},
        .classFees = {{tuitionId, rupees(2000)}},
        .termCharges = {},
        .seasonalHeads = {},
        .billedPeriods = {},
        .cancelled = {},
        .concessions = {},
        .arrears = Money(),
    };
}

// Value is read by kind: hundredths of a percent for percent (6000 is 60%) and paisa for fixed
// (50000 is Rs. 500). Each concession starts in January 2025, so it is active for April unless a
// test moves its dates.
Concession concession(qint64 id, ConcessionKind kind, qint64 value, std::set<qint64> heads,
                      bool coversExtra = false) {
    return Concession{.id = id,
                      .studentId = 42,
                      .kind = kind,
                      .value = value,
                      .headIds = std::move(heads),
                      .coversExtra = coversExtra,
                      .reason = QStringLiteral("Reason %1").arg(id),
                      .activeFrom = QDate(2025, 1, 1)};
}

// A bare line for applyConcessions: a null head id stands for an extra charge, and concession is a
// discount already on the line before any share is added.
ChallanItem line(std::optional<qint64> headId, Money amount, Money concession = Money()) {
    return ChallanItem{.feeHeadId = headId,
                       .description = QStringLiteral("Line"),
                       .amount = amount,
                       .concession = concession};
}

// Keeps the order of the shares, which the two-60% case uses to see which concession was applied
// first.
QList<Money> shareAmounts(const ChallanItem& item) {
    QList<Money> amounts;
    for (const ConcessionShare& share : item.shares) {
        amounts.append(share.amount);
    }
    return amounts;
}

// Comparing these lists also checks the order of the draft's lines, not just which lines are
// present.
QStringList descriptions(const ChallanDraft& draft) {
    QStringList names;
    for (const ChallanItem& item : draft.items) {
        names << item.description;
    }
    return names;
}

// A class fee wins over the head's default, and a head with no class fee uses its default
// (transport 900). A class fee of zero drops the head even though its default is 400, and an
// inactive head is dropped. Gross is therefore 2,000 + 900 = 2,900, issued on the month's first
// day and due on dueDay 10.
TEST(ChallanBuilderTest, AmountsComeFromTheClassFeeElseTheDefaultAndZeroDropsTheHead) {
    ChallanBuilder::Request asked = request();
    asked.feeHeads = {
        head(tuitionId, QStringLiteral("Tuition Fee"), FeeHeadKind::tuition),
        head(transportId, QStringLiteral("Transport"), FeeHeadKind::recurring, rupees(900)),
        head(sportsId, QStringLiteral("Lab"), FeeHeadKind::recurring, rupees(400))};
    asked.classFees = {{tuitionId, rupees(2000)}, {sportsId, Money()}};
    FeeHead inactive =
        head(admissionId, QStringLiteral("Library"), FeeHeadKind::recurring, rupees(100));
    inactive.isActive = false;
    asked.feeHeads.append(inactive);

    const ChallanDraft draft = ChallanBuilder::build(asked);
    EXPECT_EQ(descriptions(draft), (QStringList{"Tuition Fee", "Transport"}));
    EXPECT_EQ(draft.items.at(1).amount, rupees(900));
    EXPECT_EQ(draft.gross, rupees(2900));
    EXPECT_FALSE(draft.skipReason.has_value());
    EXPECT_EQ(draft.issueDate, QDate(2025, 4, 1));
    EXPECT_EQ(draft.dueDate, QDate(2025, 4, 10));
    EXPECT_EQ(draft.sessionId, 3);
}

TEST(ChallanBuilderTest, OneTimeHeadsFallOnTheFirstBilledMonthOnly) {
    struct Case {
        QDate admitted;
        int month;
        bool billed;
    };
    // An admission on 5 Jan 2024 comes before the 1 Apr 2025 session start, so April is the first
    // billed month. An admission on 20 Jun 2025 makes June the first, and April is then before
    // admission.
    const Case cases[] = {
        {QDate(2024, 1, 5), 4, true},  // admitted before the session: its first month
        {QDate(2024, 1, 5), 5, false},
        {QDate(2025, 6, 20), 6, true},   // admitted during the session: the month of admission
        {QDate(2025, 6, 20), 4, false},  // billed before admission: not yet
        {QDate(2025, 6, 20), 7, false},
    };
    for (const Case& c : cases) {
        ChallanBuilder::Request asked = request(2025, c.month);
        asked.student = pupil(StudentStatus::active, 7, c.admitted);
        asked.feeHeads.append(
            head(admissionId, QStringLiteral("Admission Fee"), FeeHeadKind::oneTime));
        asked.classFees.insert(admissionId, rupees(5000));
        const ChallanDraft draft = ChallanBuilder::build(asked);
        // The message names the admission date and month, so a failing row can be told apart
        // inside the loop.
        EXPECT_EQ(descriptions(draft).contains(QStringLiteral("Admission Fee")), c.billed)
            << ::testing::PrintToString(c.admitted) << " month " << c.month;
    }
}

TEST(ChallanBuilderTest, AMonthBeforeTheAdmissionIsSkippedAndACancelledOneIsMarked) {
    struct Case {
        const char* what;
        QDate admitted;
        int month;
        bool billedAlready;
        std::optional<QString> skipReason;
        std::optional<QString> cancelled;
    };
    // The mark writes the cancel date as dd/MM/yyyy and the reason trimmed of its surrounding
    // spaces.
    const QString mark = QStringLiteral("Cancelled on 20/06/2025: Wrong fees");
    const Case cases[] = {
        {"the month before admission", QDate(2025, 6, 20), 5, false, "Not yet admitted", {}},
        {"the month of admission", QDate(2025, 6, 20), 6, false, {}, mark},
        {"admitted on the month's last day", QDate(2025, 6, 30), 6, false, {}, mark},
        {"a month not cancelled", QDate(2025, 6, 20), 7, false, {}, {}},
        {"no admission date", QDate(), 5, false, {}, {}},
        // A month billed again since is not billable, so it carries no mark.
        {"cancelled, then billed again",
         QDate(2025, 6, 20),
         6,
         true,
         "Already has a challan for this month",
         {}},
    };
    for (const Case& c : cases) {
        ChallanBuilder::Request asked = request(2025, c.month);
        asked.student = pupil(StudentStatus::active, 7, c.admitted);
        // The cancellation is set only for June requests, so the May and July cases have none.
        if (c.month == 6) {
            asked.cancelled = CancelledMonth{.cancelledOn = QDate(2025, 6, 20),
                                             .reason = QStringLiteral(" Wrong fees ")};
        }
        if (c.billedAlready) {
            asked.billedPeriods.insert(ChallanBuilder::periodKey(2025, c.month));
        }
        const ChallanDraft draft = ChallanBuilder::build(asked);
        EXPECT_EQ(draft.skipReason, c.skipReason) << c.what;
        EXPECT_EQ(draft.cancelled, c.cancelled) << c.what;
        // A skipped draft has no lines, while every billed case here has at least its tuition
        // line.
        EXPECT_EQ(draft.items.isEmpty(), c.skipReason.has_value()) << c.what;
    }
    // With no date and no reason, the mark is just the bare word.
    EXPECT_EQ((CancelledMonth{.cancelledOn = QDate(), .reason = QString()}).mark(),
              QStringLiteral("Cancelled"));
}

TEST(ChallanBuilderTest, TermAndSeasonalHeadsFollowTheirCharges) {
    ChallanBuilder::Request asked = request();
    // The exam head's class fee of 999 is ignored while there is no term charge. The first build
    // shows that term and seasonal heads are dropped when nothing charges them.
    asked.feeHeads.append(head(examId, QStringLiteral("Exam Fee"), FeeHeadKind::term, rupees(999)));
    asked.feeHeads.append(
        head(sportsId, QStringLiteral("Sports Fee"), FeeHeadKind::seasonal, rupees(300)));
    asked.classFees.insert(examId, rupees(999));
    EXPECT_EQ(descriptions(ChallanBuilder::build(asked)), QStringList{"Tuition Fee"});

    // Once charged, the term head takes the term charge of 1,500 over its class fee of 999, and
    // the listed seasonal head takes its default of 300.
    asked.termCharges = {{examId, rupees(1500)}};
    asked.seasonalHeads = {sportsId};
    const ChallanDraft draft = ChallanBuilder::build(asked);
    EXPECT_EQ(descriptions(draft), (QStringList{"Tuition Fee", "Exam Fee", "Sports Fee"}));
    EXPECT_EQ(draft.items.at(1).amount, rupees(1500));
    EXPECT_EQ(draft.items.at(2).amount, rupees(300));
}

TEST(ChallanBuilderTest, SkipReasonsComeInOrderAndKeepDatesAndArrears) {
    struct Case {
        StudentStatus status;
        qint64 classId;
        bool billed;
        bool hasFees;
        const char* reason;
    };
    // Status is checked first: the inactive case is also billed and has no fees, yet it reports
    // Inactive. The active billed case has no fees, yet it reports the existing challan. A classId
    // of 0 gets its own wording.
    const Case cases[] = {
        {StudentStatus::inactive, 7, true, false, "Inactive, not billed"},
        {StudentStatus::left, 7, false, true, "Left, not billed"},
        {StudentStatus::struckOff, 7, false, true, "Struck off, not billed"},
        {StudentStatus::passedOut, 7, false, true, "Passed out, not billed"},
        {StudentStatus::active, 7, true, false, "Already has a challan for this month"},
        {StudentStatus::active, 7, false, false, "No fees set for their class"},
        {StudentStatus::active, 0, false, false, "No fees set for this class"},
    };
    for (const Case& c : cases) {
        ChallanBuilder::Request asked = request();
        asked.student = pupil(c.status, c.classId);
        asked.arrears = rupees(750);
        if (c.billed) {
            // A period key is the year, a dash and the unpadded month, the same key
            // periodKey(2025, 4) stands for in the fixture test.
            asked.billedPeriods = {QStringLiteral("2025-4")};
        }
        if (!c.hasFees) {
            // A zero class fee for the only head leaves nothing to bill.
            asked.classFees = {{tuitionId, Money()}};
        }
        const ChallanDraft draft = ChallanBuilder::build(asked);
        EXPECT_EQ(draft.skipReason, QString::fromLatin1(c.reason));
        EXPECT_TRUE(draft.items.isEmpty());
        EXPECT_EQ(draft.gross, Money());
        // Skipped drafts still carry the arrears and the due date, so with no lines totalDue
        // equals the 750 of arrears.
        EXPECT_EQ(draft.arrears, rupees(750));
        EXPECT_EQ(draft.totalDue(), rupees(750));
        EXPECT_EQ(draft.dueDate, QDate(2025, 4, 10));
    }
    // Another month than the one billed is billed.
    ChallanBuilder::Request asked = request(2025, 5);
    // 2024-5 differs from 2025-5 only in the year, so a key must match both year and month to
    // block billing.
    asked.billedPeriods = {QStringLiteral("2025-4"), QStringLiteral("2024-5")};
    EXPECT_TRUE(ChallanBuilder::build(asked).isBillable());
}

TEST(ChallanBuilderTest, DueDatesAreAlwaysDaysOfTheBilledMonth) {
    struct Case {
        int year;
        int month;
        int dueDay;
        QDate due;
    };
    // dueDay is clamped into the month: 31 gives 28 in February 2025 and 29 in leap 2024, 0 and
    // negative values give 1, and 99 gives 30 in June.
    const Case cases[] = {
        {2025, 2, 31, QDate(2025, 2, 28)}, {2024, 2, 31, QDate(2024, 2, 29)},
        {2025, 4, 31, QDate(2025, 4, 30)}, {2025, 1, 31, QDate(2025, 1, 31)},
        {2025, 5, 10, QDate(2025, 5, 10)}, {2025, 5, 0, QDate(2025, 5, 1)},
        {2025, 5, -3, QDate(2025, 5, 1)},  {2025, 6, 99, QDate(2025, 6, 30)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChallanBuilder::dueDate(c.year, c.month, c.dueDay), c.due) << c.dueDay;
    }
    ChallanBuilder::Request asked = request(2026, 2);
    asked.dueDay = 31;
    // build uses the same clamp: February 2026 has 28 days.
    EXPECT_EQ(ChallanBuilder::build(asked).dueDate, QDate(2026, 2, 28));
}

TEST(ChallanBuilderTest, DiscountsAreSpreadToThePaisaAndCutAtTheLine) {
    const QDate month(2025, 4, 1);
    const QList<ChallanItem> lines = {line(tuitionId, rupees(2000)),
                                      line(transportId, rupees(1000))};
    struct Case {
        const char* what;
        QList<Concession> concessions;
        QList<QList<Money>> shares;
        QList<Money> concessionOnLines;
    };
    // A fixed amount is split in proportion to the line amounts: 50,000 × 2,000 / 3,000 =
    // 33,333.33 rounds to 33,333, and the other line gets 16,667, so the shares sum to exactly
    // 50,000 paisa. Each share stops at its line's remaining room, and a concession on an unbilled
    // head adds no share.
    const std::vector<Case> cases = {
        {"fixed 500 over 2,000 and 1,000",
         {concession(1, ConcessionKind::fixed, 50000, {tuitionId, transportId})},
         {{Money(33333)}, {Money(16667)}},
         {Money(33333), Money(16667)}},
        {"fixed beyond the lines stops at them",
         {concession(1, ConcessionKind::fixed, rupees(9000).paisa(), {tuitionId, transportId})},
         {{rupees(2000)}, {rupees(1000)}},
         {rupees(2000), rupees(1000)}},
        {"two 60% on one line: the earlier keeps its share",
         {concession(1, ConcessionKind::percent, 6000, {tuitionId}),
          concession(2, ConcessionKind::percent, 6000, {tuitionId})},
         {{rupees(1200), rupees(800)}, {}},
         {rupees(2000), Money()}},
        {"a head not billed gives nothing",
         {concession(1, ConcessionKind::percent, 5000, {examId})},
         {{}, {}},
         {Money(), Money()}},
    };
    for (const Case& c : cases) {
        const QList<ChallanItem> applied =
            ChallanBuilder::applyConcessions(lines, StudentConcessions{c.concessions}, month);
        ASSERT_EQ(applied.size(), 2) << c.what;
        for (qsizetype index = 0; index < 2; ++index) {
            EXPECT_EQ(shareAmounts(applied.at(index)), c.shares.at(index)) << c.what;
            EXPECT_EQ(applied.at(index).concession, c.concessionOnLines.at(index)) << c.what;
            // Concessions never change line amounts; they only fill the concession and shares
            // fields.
            EXPECT_EQ(applied.at(index).amount, lines.at(index).amount) << c.what;
        }
    }
}

TEST(ChallanBuilderTest, PercentagesRoundHalfAwayFromZeroAndSharesCarryTheirDiscount) {
    // 12.5% of 123,450 paisa is 123,450 × 1,250 / 10,000 = 15,431.25, which rounds to 15,431. The
    // share copies the concession's id, source and reason.
    Concession eighth = concession(8, ConcessionKind::percent, 1250, {tuitionId});
    eighth.source = ConcessionSource::sibling;
    const QList<ChallanItem> applied = ChallanBuilder::applyConcessions(
        {line(tuitionId, Money(123450))}, StudentConcessions{{eighth}}, QDate(2025, 4, 1));
    ASSERT_EQ(applied.constFirst().shares.size(), 1);
    EXPECT_EQ(applied.constFirst().shares.constFirst(),
              (ConcessionShare{.concessionId = 8,
                               .source = ConcessionSource::sibling,
                               .reason = QStringLiteral("Reason 8"),
                               .amount = Money(15431)}));
    EXPECT_EQ(applied.constFirst().concession, Money(15431));
}

TEST(ChallanBuilderTest, OnlyDiscountsActiveInTheMonthAndOnEligibleLinesCount) {
    // One concession ends in March and the other starts in May, so neither is active in April and
    // the line stays undiscounted.
    Concession ended = concession(1, ConcessionKind::percent, 10000, {tuitionId});
    ended.activeTo = QDate(2025, 3, 31);
    Concession later = concession(2, ConcessionKind::percent, 10000, {tuitionId});
    later.activeFrom = QDate(2025, 5, 1);
    const QList<ChallanItem> untouched = ChallanBuilder::applyConcessions(
        {line(tuitionId, rupees(2000))}, StudentConcessions{{ended, later}}, QDate(2025, 4, 1));
    EXPECT_EQ(untouched.constFirst().concession, Money());
    EXPECT_TRUE(untouched.constFirst().shares.isEmpty());

    // Extra charges only when the discount covers them; lines of nothing never.
    const QList<ChallanItem> lines = {line(std::nullopt, rupees(600)), line(tuitionId, Money()),
                                      line(tuitionId, rupees(400))};
    // With coversExtra, the eligible lines are the 600 extra charge and the 400 tuition. Rs. 500
    // splits 300 and 200 by the ratio 600:400, and the zero tuition line gets nothing.
    const QList<ChallanItem> covered = ChallanBuilder::applyConcessions(
        lines, StudentConcessions{{concession(3, ConcessionKind::fixed, 50000, {tuitionId}, true)}},
        QDate(2025, 4, 1));
    EXPECT_EQ(covered.at(0).concession, rupees(300));
    EXPECT_EQ(covered.at(1).concession, Money());
    EXPECT_EQ(covered.at(2).concession, rupees(200));
    // Without coversExtra, only the 400 tuition line is eligible, and the 500 stops at 400.
    const QList<ChallanItem> notCovered = ChallanBuilder::applyConcessions(
        lines, StudentConcessions{{concession(3, ConcessionKind::fixed, 50000, {tuitionId})}},
        QDate(2025, 4, 1));
    EXPECT_EQ(notCovered.at(0).concession, Money());
    EXPECT_EQ(notCovered.at(2).concession, rupees(400));
}

TEST(ChallanBuilderTest, ConcessionWithoutASharePlacesFirstAndKeepsTheLineWithinItsAmount) {
    // A line already discounted at the counter by 100 gets only the room beside it.
    const QList<ChallanItem> applied = ChallanBuilder::applyConcessions(
        {line(tuitionId, rupees(1000), rupees(100))},
        StudentConcessions{{concession(1, ConcessionKind::percent, 10000, {tuitionId})}},
        QDate(2025, 4, 1));
    // 100% of 1,000 would be 1,000, but 100 is already taken, so the share is 900 and the line's
    // concession totals 1,000.
    EXPECT_EQ(shareAmounts(applied.constFirst()), QList<Money>{rupees(900)});
    EXPECT_EQ(applied.constFirst().concession, rupees(1000));
}

TEST(ChallanBuilderTest, NumbersFillEveryPlaceholder) {
    struct Case {
        const char* format;
        int year;
        int month;
        qint64 seq;
        const char* number;
    };
    // {yy} is the year's last two digits (2100 gives 00) and {mm} is two digits. {seq} is padded
    // to four digits but not cut when longer, and every copy of a placeholder is filled. A format
    // without {seq} gives equal numbers for different sequences, and an unclosed brace stays as
    // text.
    const Case cases[] = {
        {"QV-{yy}{mm}-{seq}", 2025, 3, 7, "QV-2503-0007"},
        {"QV-{yy}{mm}-{seq}", 2025, 3, 12345, "QV-2503-12345"},
        {"{yyyy}/{mm}/{seq}/{seq}", 2009, 11, 42, "2009/11/0042/0042"},
        {"R-{yy}{mm}", 2025, 3, 1, "R-2503"},
        {"R-{yy}{mm}", 2025, 3, 2, "R-2503"},
        {"{yy}{yyyy}", 2100, 1, 1, "002100"},
        {"{seq", 2025, 1, 1, "{seq"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChallanBuilder::number(QString::fromLatin1(c.format), c.year, c.month, c.seq),
                  QString::fromLatin1(c.number));
    }
}

// The fixture school billed month by month: every line, share, total, due date and reason.
class ChallanBuilderSchoolTest : public ::testing::Test {
protected:
    // Expected amounts are in paisa, so 200000 is Rs. 2,000.
    struct Line {
        const char* description;
        qint64 amountPaisa;
        qint64 concessionPaisa;
    };

    // Builds straight from the fixture's request for that student; the year defaults to 2025 for
    // session months from April onward.
    ChallanDraft draft(qint64 studentId, int month, int year = 2025) {
        return ChallanBuilder::build(school.requestFor(school.student(studentId), year, month));
    }

    // Besides checking each line's description, amount and concession in order, this checks that
    // no line has an id yet and that gross and concession equal the sums over the lines.
    static void expectLines(const ChallanDraft& draft, const std::vector<Line>& lines) {
        ASSERT_EQ(draft.items.size(), static_cast<qsizetype>(lines.size()))
            << ::testing::PrintToString(draft.student.fullName());
        Money gross;
        Money concession;
        for (std::size_t index = 0; index < lines.size(); ++index) {
            const ChallanItem& item = draft.items.at(static_cast<qsizetype>(index));
            EXPECT_EQ(item.description, QString::fromLatin1(lines[index].description));
            EXPECT_EQ(item.amount, Money(lines[index].amountPaisa))
                << ::testing::PrintToString(item.description);
            EXPECT_EQ(item.concession, Money(lines[index].concessionPaisa))
                << ::testing::PrintToString(item.description);
            EXPECT_FALSE(item.id.has_value());
            gross += item.amount;
            concession += item.concession;
        }
        EXPECT_EQ(draft.gross, gross);
        EXPECT_EQ(draft.concession, concession);
        EXPECT_FALSE(draft.skipReason.has_value());
    }

    // Google Test constructs a new fixture for each test, so changes made in one test are not seen
    // by another.
    testing::FixtureSchool school;
};

TEST_F(ChallanBuilderSchoolTest, AprilBillsAdmissionSportsAndTheDiscounts) {
    const ChallanDraft ali = draft(school.ali, 4);
    expectLines(ali, {{"Tuition Fee", 200000, 0},
                      {"Computer Fee", 50000, 0},
                      {"Admission Fee", 500000, 0},
                      {"Sports Fee", 30000, 0}});
    EXPECT_EQ(ali.gross, rupees(7800));
    EXPECT_EQ(ali.dueDate, QDate(2025, 4, 10));
    EXPECT_EQ(ali.sessionId, *school.session.id);

    // Admitted in May: not billed for April at all.
    EXPECT_EQ(draft(school.sara, 4).skipReason, QStringLiteral("Not yet admitted"));

    // Rs. 500 over tuition 2,500 and admission 5,000; class Two pays no computer fee and
    // has its sports in May.
    const ChallanDraft bilal = draft(school.bilal, 4);
    // 50,000 × 250,000 / 750,000 = 16,666.67 rounds to 16,667 on tuition, leaving 33,333 on
    // admission; net is 7,500 − 500 = 7,000.
    expectLines(bilal, {{"Tuition Fee", 250000, 16667}, {"Admission Fee", 500000, 33333}});
    EXPECT_EQ(bilal.netPayable(), rupees(7000));
    const ConcessionShare hardship{.concessionId = school.bilalHardship,
                                   .source = ConcessionSource::manual,
                                   .reason = QStringLiteral("Hardship"),
                                   .amount = Money(16667)};
    EXPECT_EQ(bilal.items.constFirst().shares, QList<ConcessionShare>{hardship});

    const ChallanDraft hina = draft(school.hina, 4);
    // 25,000 is 10% of the 2,500 tuition, its single share comes from the sibling source, and the
    // admission fee stays undiscounted.
    expectLines(hina, {{"Tuition Fee", 250000, 25000}, {"Admission Fee", 500000, 0}});
    ASSERT_EQ(hina.items.constFirst().shares.size(), 1);
    EXPECT_EQ(hina.items.constFirst().shares.constFirst().source, ConcessionSource::sibling);

    // These two fixture students stop at different checks: status first, then the missing class
    // fees.
    EXPECT_EQ(draft(school.omar, 4).skipReason, QStringLiteral("Inactive, not billed"));
    EXPECT_EQ(draft(school.zara, 4).skipReason, QStringLiteral("No fees set for their class"));
}

TEST_F(ChallanBuilderSchoolTest, MayBillsTheTermAndTheClassOwnSeason) {
    expectLines(draft(school.ali, 5),
                {{"Tuition Fee", 200000, 0}, {"Computer Fee", 50000, 0}, {"Exam Fee", 100000, 0}});
    // Admitted in May, this student takes the one-time admission fee in May, alongside 10% off
    // tuition.
    expectLines(draft(school.sara, 5), {{"Tuition Fee", 200000, 20000},
                                        {"Computer Fee", 50000, 0},
                                        {"Admission Fee", 500000, 0},
                                        {"Exam Fee", 100000, 0}});
    // With no admission fee this month the whole Rs. 500 comes off tuition.
    const ChallanDraft bilal = draft(school.bilal, 5);
    // This class's exam fee is 1,200, against 1,000 for the class checked first.
    expectLines(
        bilal, {{"Tuition Fee", 250000, 50000}, {"Exam Fee", 120000, 0}, {"Sports Fee", 30000, 0}});
    EXPECT_EQ(bilal.dueDate, QDate(2025, 5, 10));
    expectLines(
        draft(school.hina, 5),
        {{"Tuition Fee", 250000, 25000}, {"Exam Fee", 120000, 0}, {"Sports Fee", 30000, 0}});
}

TEST_F(ChallanBuilderSchoolTest, LaterMonthsDropEndedDiscountsAndFollowTheSeasons) {
    // In July only tuition remains: the discount has ended and neither a term nor a season falls.
    expectLines(draft(school.bilal, 7), {{"Tuition Fee", 250000, 0}});
    expectLines(draft(school.ali, 9),
                {{"Tuition Fee", 200000, 0}, {"Computer Fee", 50000, 0}, {"Sports Fee", 30000, 0}});
    const ChallanDraft february = draft(school.sara, 2, 2026);
    expectLines(february, {{"Tuition Fee", 200000, 20000}, {"Computer Fee", 50000, 0}});
    EXPECT_EQ(february.dueDate, QDate(2026, 2, 10));

    // Marking April as billed turns what would be a full draft into the billed skip.
    ChallanBuilder::Request billed = school.requestFor(school.student(school.ali), 2025, 4);
    billed.billedPeriods = {ChallanBuilder::periodKey(2025, 4)};
    EXPECT_EQ(ChallanBuilder::build(billed).skipReason,
              QStringLiteral("Already has a challan for this month"));
}

}  // namespace
}  // namespace nivora
