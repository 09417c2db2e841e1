#include "core/database/database.h"
#include "core/database/statement.h"
#include "core/security/verified_approval.h"
#include "core/utils/app_exception.h"
#include "features/fees/data/challan_repository.h"
#include "features/fees/data/installment_plan_repository.h"
#include "features/fees/data/ledger_repository.h"
#include "support/faulty_vfs.h"
#include "support/fee_desk.h"
#include "support/fee_invariants.h"
#include "support/fee_snapshot.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFileInfo>
#include <QTime>

#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <random>

namespace nivora {
namespace {

using testing::FaultPlan;
using testing::FaultyVfs;
using testing::FeeDesk;
using testing::FeeInvariants;
using testing::FeeSnapshot;
using testing::rupees;

// What the walks with a failing drive met, for the closing summary.
struct FaultTally {
    int faults = 0;
    int refused = 0;
    // Faults met by the write-ahead log's copy into the database after a write committed.
    int afterCommit = 0;
    std::map<std::string, int> byMove;
    std::map<std::string, int> byCall;
};

// A seeded random walk over every write of the fee engine on the fixture school. After each
// step the money rules hold, every number is unique, every receipt number given out still has
// its rows or its void, each student's ledger closes on what their challans still ask for less
// the advance they hold, and a refused step left every row as it was. A failure names the seed
// and the step, so the walk can be replayed.
//
// Given a drive, every step that writes runs first with a fault at a random write, sync or
// truncate of it: a full disk or a drive error, once or from then on. A step the fault reached
// must be refused with its area's sentence (SQLite's words after it) and leave every row as it
// was, also once the database is closed and opened again, where the money rules must hold;
// the same step, with the same choices, then runs again on a sound drive and is held to the
// rules of any step.
class EngineWalk {
public:
    explicit EngineWalk(unsigned seed, FaultyVfs* drive = nullptr, FaultTally* tally = nullptr)
        : m_drive(drive),
          m_tally(tally),
          m_plan(seed),
          m_random(seed),
          m_plans(m_desk.database(), m_desk.clock()),
          m_ledgers(m_desk.database(),
                    std::make_shared<ChallanRepository>(m_desk.database(), m_desk.clock()),
                    std::make_shared<InstallmentPlanRepository>(m_desk.database(), m_desk.clock()),
                    m_desk.clock()) {}

    // The first breach found, or an empty text after `steps` steps that kept every rule.
    QString walk(int steps) {
        const struct {
            int weight;
            const char* name;
            void (EngineWalk::*step)();
        } moves[] = {
            {4, "bill", &EngineWalk::bill},
            {10, "pay", &EngineWalk::pay},
            {4, "family pay", &EngineWalk::familyPay},
            {4, "discount", &EngineWalk::discount},
            {4, "void", &EngineWalk::voidReceipt},
            {3, "refund", &EngineWalk::refund},
            {6, "edit", &EngineWalk::edit},
            {3, "cancel", &EngineWalk::cancel},
            {3, "plan", &EngineWalk::plan},
            {2, "leave", &EngineWalk::leave},
            {2, "rejoin", &EngineWalk::rejoin},
            {1, "pass out", &EngineWalk::passOut},
            {3, "next day", &EngineWalk::nextDay},
        };
        int total = 0;
        for (const auto& move : moves) {
            total += move.weight;
        }
        for (int step = 1; step <= steps; ++step) {
            int pick = below(total);
            const auto* move = std::begin(moves);
            while (pick >= move->weight) {
                pick -= move->weight;
                ++move;
            }
            m_done = QString::fromUtf8(move->name);
            const QStringList before = rows();
            QString breach;
            if (m_drive != nullptr && move->step != &EngineWalk::nextDay) {
                breach = stepOnAFailingDrive(move->name, move->step, before);
            } else {
                breach = verdict(run(move->step), before);
            }
            if (!breach.isEmpty()) {
                return QStringLiteral("step %1, %2: %3").arg(step).arg(m_done, breach);
            }
        }
        return {};
    }

private:
    using Step = void (EngineWalk::*)();

    // The refusal the step ended with; empty when it went through.
    QString run(Step step) {
        try {
            (this->*step)();
        } catch (const AppException& error) {
            return error.message();
        }
        return {};
    }

    // The rules of any step on a sound drive.
    QString verdict(const QString& refusal, const QStringList& before) {
        // A refusal that left every row as it was cannot have broken a rule that held.
        if (refusal.startsWith(u"Could not") || refusal.contains(u"constraint")) {
            return QStringLiteral("a database error got through: ") + refusal;
        }
        if (!refusal.isEmpty() && rows() != before) {
            return QStringLiteral("a refusal left rows behind: ") + refusal;
        }
        if (refusal.isEmpty()) {
            return brokenRule();
        }
        return {};
    }

    QString stepOnAFailingDrive(const char* name, Step step, const QStringList& before) {
        const std::string move(name);
        const std::mt19937 choices = m_random;
        const FaultPlan::Choice fault = m_plan.arm(*m_drive, move);
        const QString refusal = run(step);
        m_drive->disarm();
        m_plan.note(*m_drive, move);
        if (!m_drive->fired()) {
            return verdict(refusal, before);
        }

        const QString firedOn = QFileInfo(m_drive->firedOn()).fileName();
        const QString where =
            QStringLiteral(" (%1 on %2)")
                .arg(fault.describe(),
                     firedOn.isEmpty() ? QStringLiteral("a temporary file") : firedOn);
        ++m_tally->faults;
        ++m_tally->byMove[move];
        ++m_tally->byCall[fault.describe().section(QLatin1Char(' '), 0, 0).toStdString()];
        if (refusal.isEmpty()) {
            // Only the copy of the log into the database file may fail after a write has
            // committed; SQLite does it again later from the log.
            if (firedOn != QFileInfo(m_desk.database().path()).fileName()) {
                return QStringLiteral("a fault was taken for success") + where;
            }
            ++m_tally->afterCommit;
            QString breach = brokenRule();
            m_desk.reopen();
            return breach.isEmpty() ? brokenRule() : breach;
        }
        ++m_tally->refused;
        if (!refusal.startsWith(u"Could not ") ||
            !refusal.contains(FaultyVfs::messageOf(fault.fault))) {
            return QStringLiteral("the fault reached the user as \"%1\"").arg(refusal) + where;
        }
        if (rows() != before) {
            return QStringLiteral("the fault left rows behind") + where;
        }
        m_desk.reopen();
        if (rows() != before) {
            return QStringLiteral(
                       "the refused write came back when the database was opened "
                       "again") +
                   where;
        }
        if (QString breach = brokenRule(); !breach.isEmpty()) {
            return breach + where;
        }

        // The same step with the same choices, on a sound drive.
        m_random = choices;
        m_done += QStringLiteral(", again after the fault");
        m_drive->arm(FaultyVfs::Call::write, 0, fault.fault);
        const QString again = run(step);
        m_plan.note(*m_drive, move);
        return verdict(again, before);
    }

    int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(m_random); }
    bool chance(int percent) { return below(100) < percent; }
    // Between 1 paisa and `most`, in whole rupees where it can be.
    Money upTo(Money most) {
        if (most < Money(1)) {
            return Money(1);
        }
        if (most < rupees(1) || chance(10)) {
            return Money(1 + std::uniform_int_distribution<qint64>(0, most.paisa() - 1)(m_random));
        }
        return rupees(1 +
                      std::uniform_int_distribution<qint64>(0, most.paisa() / 100 - 1)(m_random));
    }
    template <typename T>
    const T& anyOf(const QList<T>& values) {
        return values.at(below(static_cast<int>(values.size())));
    }
    qint64 anyStudent() { return anyOf(m_students); }
    QDate today() { return m_desk.clock().today(); }

    void bill() {
        const int month = 5 + below(8);
        m_done += QStringLiteral(" %1/2025").arg(month);
        m_desk.bill(2025, month, chance(50) ? FeeDesk::withFine() : AppSettings());
    }

    // Money on up to three open lines, now and then more than a line still owes, with a
    // discount, a late fee paid or waived and an advance from time to time.
    void fill(ReceiptRequest& request, const QList<OutstandingCharge>& open) {
        for (int count = below(3) + 1; count > 0 && !open.isEmpty(); --count) {
            const OutstandingCharge& charge = anyOf(open);
            const Money owed = charge.item.balance();
            if (chance(15)) {
                request.waivers[*charge.item.id] = upTo(owed);
            } else {
                request.allocations.append(
                    {*charge.item.id, chance(5) ? owed + Money(1) : upTo(owed)});
            }
        }
        if (!open.isEmpty() && chance(15)) {
            const qint64 challanId = anyOf(open).challanId;
            (chance(50) ? request.finePayments : request.fineWaivers)[challanId] =
                upTo(rupees(150));
        }
        if (chance(25)) {
            request.advance = upTo(rupees(3000));
        }
        request.paidOn = today().addDays(-below(3));
        request.method = chance(70) ? PaymentMethod::cash : PaymentMethod::cheque;
        request.settings = chance(50) ? FeeDesk::withFine() : AppSettings();
    }

    void pay() {
        ReceiptRequest request{.studentId = anyStudent()};
        fill(request, m_desk.challans().outstandingFor(request.studentId));
        m_issued << m_desk.challans().recordReceipt(request);
    }

    // A receipt of counter discounts alone, on a line or two and often on a late fee, charged
    // by this receipt when the challan is overdue and has none yet: what a later void, charge
    // removal or cancellation must never take from it.
    void discount() {
        ReceiptRequest request{.studentId = anyStudent(),
                               .paidOn = today().addDays(-below(3)),
                               .settings = FeeDesk::withFine()};
        const QList<OutstandingCharge> open = m_desk.challans().outstandingFor(request.studentId);
        for (int count = below(3); count > 0 && !open.isEmpty(); --count) {
            const OutstandingCharge& charge = anyOf(open);
            if (charge.item.description != QStringLiteral("Late fee")) {
                request.waivers[*charge.item.id] = upTo(charge.item.balance());
            }
        }
        const std::optional<Challan> challan = anyChallan(request.studentId);
        if (challan && chance(70)) {
            // A challan without a late fee is charged one of Rs. 100 once it is overdue.
            const Money fine = challan->fine != Money()                   ? lateFeeOwed(*challan)
                               : challan->daysOverdue(request.paidOn) > 0 ? rupees(100)
                                                                          : Money();
            if (fine > Money()) {
                request.fineWaivers[challan->id] = upTo(fine);
            }
        }
        if (request.waivers.isEmpty() && request.fineWaivers.isEmpty()) {
            return;
        }
        m_done += QStringLiteral(" of %1 lines and %2 late fees")
                      .arg(request.waivers.size())
                      .arg(request.fineWaivers.size());
        m_issued << m_desk.challans().recordReceipt(request);
    }

    Money lateFeeOwed(const Challan& challan) {
        Money owed;
        for (const ChallanItem& item : m_desk.challans().itemsFor(challan.id)) {
            if (item.description == QStringLiteral("Late fee")) {
                owed += item.balance();
            }
        }
        return owed;
    }

    void familyPay() {
        FamilyReceiptRequest request{.familyId = m_desk.ahmedFamily,
                                     .advanceFor = chance(50) ? m_desk.bilal : m_desk.hina};
        QList<OutstandingCharge> open = m_desk.challans().outstandingFor(m_desk.bilal);
        open += m_desk.challans().outstandingFor(m_desk.hina);
        fill(request.request, open);
        m_issued << m_desk.challans().recordFamilyReceipt(request);
    }

    void voidReceipt() {
        const qint64 student = anyStudent();
        const QList<ReceiptSummary> receipts = m_desk.challans().receiptsFor(student);
        if (receipts.isEmpty()) {
            return;
        }
        const ReceiptRef receipt = anyOf(receipts).ref;
        m_done += QLatin1Char(' ') + receipt.label();
        m_desk.challans().voidReceipt(student, receipt, QStringLiteral("Entered twice"),
                                      m_desk.approval());
    }

    void refund() {
        const qint64 student = anyStudent();
        const Money held = m_desk.challans().advanceBalanceFor(student);
        m_desk.challans().refundAdvance(student, chance(10) ? held + Money(1) : upTo(held),
                                        PaymentMethod::cash, QStringLiteral("Asked for it back"),
                                        m_desk.approval());
    }

    std::optional<Challan> anyChallan() { return anyChallan(anyStudent()); }
    std::optional<Challan> anyChallan(qint64 student) {
        const QList<Challan> challans = m_desk.challans().forStudent(student);
        if (challans.isEmpty()) {
            return std::nullopt;
        }
        return anyOf(challans);
    }

    void edit() {
        const std::optional<Challan> challan = anyChallan();
        if (!challan) {
            return;
        }
        const QList<ChallanItem> items = m_desk.challans().itemsFor(challan->id);
        const int kind = items.isEmpty() ? 0 : below(3);
        if (kind == 0) {
            m_done += QStringLiteral(" (add)");
            m_desk.challans().addCharge(NewCharge{.challanId = challan->id,
                                                  .description = QStringLiteral("Books"),
                                                  .amount = upTo(rupees(1500))});
        } else if (kind == 1) {
            m_done += QStringLiteral(" (change)");
            m_desk.challans().editCharge(*anyOf(items).id, upTo(rupees(4000)));
        } else {
            m_done += QStringLiteral(" (remove)");
            m_desk.challans().removeCharge(*anyOf(items).id, QStringLiteral("Nadia"),
                                           QStringLiteral("Not taken"));
        }
    }

    void cancel() {
        if (const std::optional<Challan> challan = anyChallan()) {
            m_done += QLatin1Char(' ') + challan->challanNo;
            m_desk.challans().cancelChallan(challan->id, QStringLiteral("Billed by mistake"),
                                            m_desk.approval());
        }
    }

    void plan() {
        const std::optional<Challan> challan = anyChallan();
        if (!challan) {
            return;
        }
        const Money total = chance(10) ? challan->balance() + Money(1) : challan->balance();
        m_plans.create(total, challan->id, 2 + below(3), today().addDays(below(20)),
                       QStringLiteral("Agreed at the counter"), challan->studentId);
    }

    void leave() {
        const qint64 student = anyStudent();
        const QDate leftOn = today().addDays(below(120) - 40);
        const LeavingPicture picture = m_desk.challans().leavingPicture(student, leftOn);
        LeavingPlan plan{.studentId = student,
                         .status = chance(50) ? StudentStatus::left : StudentStatus::struckOff,
                         .leftOn = leftOn,
                         .note = QStringLiteral("Moved to another city"),
                         .reason = QStringLiteral("Settling the account")};
        Money freed = picture.advance;
        for (const LeavingChallan& later : picture.later) {
            if (chance(later.cash == Money() ? 70 : 5)) {
                plan.cancelIds.insert(later.challan.id);
                freed += later.drawn;
            }
        }
        if (picture.leavingMonth && chance(40)) {
            const Money owed = picture.leavingMonth->challan.balance();
            plan.writeOffNow = chance(10) ? owed + Money(1) : upTo(owed);
        }
        plan.writeOffEarlier = chance(40);
        if (chance(50)) {
            plan.refund = chance(10) ? freed + Money(1) : freed;
        }
        m_done += QStringLiteral(" on %1, cancelling %2")
                      .arg(leftOn.toString(Qt::ISODate))
                      .arg(plan.cancelIds.size());
        m_desk.challans().leaveSchool(plan, m_desk.approval());
    }

    // Brings an off-roll student back, so the roll never runs dry.
    void rejoin() {
        const Student student = m_desk.student(anyStudent());
        if (student.status().isOnRoll()) {
            return;
        }
        Student::Fields fields = student.fields();
        fields.status = StudentStatus::active;
        m_desk.students().save(Student(fields));
    }

    void passOut() {
        const QList<qint64> classes{m_desk.classOne, m_desk.classTwo, m_desk.classThree};
        const qint64 classId = anyOf(classes);
        const QDate date = today().addDays(below(60));
        const PassOutResult foreseen = m_desk.challans().passOutPreview(classId, date);
        const PassOutResult done = m_desk.challans().passOutClass(
            classId, date, QStringLiteral("Finished school"), m_desk.approval());
        if (done != foreseen) {
            throw AppException(QStringLiteral("Could not match the preview of the pass-out."));
        }
    }

    void nextDay() {
        m_desk.clock().setNow(QDateTime(today().addDays(1 + below(6)), QTime(10, 0)));
    }

    QStringList rows() {
        QStringList all = FeeSnapshot::of(m_desk.database()).rows;
        all += m_desk.rows(QStringLiteral("SELECT * FROM students ORDER BY id;"));
        return all;
    }

    QString brokenRule() {
        const QStringList breaches = FeeInvariants::breaches(m_desk.database(), m_issued);
        if (!breaches.isEmpty()) {
            return breaches.join(QLatin1Char('\n'));
        }
        for (const qint64 student : m_students) {
            const std::optional<StudentLedger> ledger = m_ledgers.forStudent(student);
            Money open;
            for (const Challan& challan : m_desk.challans().forStudent(student)) {
                open += challan.balance();
            }
            const Money closing =
                ledger->months.isEmpty() ? Money() : ledger->months.constLast().closingBalance;
            const Money held = m_desk.challans().advanceBalanceFor(student);
            if (closing != open || ledger->advanceHeld() != held) {
                return QStringLiteral(
                           "student %1's ledger closes on %2 less %3 held, while "
                           "the challans ask for %4 less %5 held")
                    .arg(student)
                    .arg(closing.format(), ledger->advanceHeld().format(), open.format(),
                         held.format());
            }
        }
        return {};
    }

    FaultyVfs* m_drive;
    FaultTally* m_tally;
    FaultPlan m_plan;
    FeeDesk m_desk;
    std::mt19937 m_random;
    InstallmentPlanRepository m_plans;
    LedgerRepository m_ledgers;
    const QList<qint64> m_students{m_desk.ali,  m_desk.sara, m_desk.bilal,
                                   m_desk.hina, m_desk.omar, m_desk.zara};
    QString m_done;
    // Every receipt number recordReceipt gave the walk.
    QStringList m_issued;
};

class FeeEngineWalk : public ::testing::TestWithParam<unsigned> {};

TEST_P(FeeEngineWalk, KeepsTheMoneyRulesAtEveryStep) {
    const QString breach = EngineWalk(GetParam()).walk(400);
    EXPECT_TRUE(breach.isEmpty()) << "seed " << GetParam() << ", " << breach.toStdString();
}

// Seeds 1 to 6; NIVORA_WALK_SEEDS walks more of them, as a long local run does.
unsigned walkedSeeds() {
    bool ok = false;
    const int seeds = qEnvironmentVariableIntValue("NIVORA_WALK_SEEDS", &ok);
    return ok && seeds > 0 ? unsigned(seeds) : 6u;
}

INSTANTIATE_TEST_SUITE_P(Seeds, FeeEngineWalk, ::testing::Range(1u, walkedSeeds() + 1));

// The walk on a failing drive: a short pass of seeds 1 to 24, 40 steps each.
class FeeEngineFaultWalk : public ::testing::TestWithParam<unsigned> {};

TEST_P(FeeEngineFaultWalk, EveryFaultIsRefusedWholeAndTheSameWriteThenGoesThrough) {
    FaultyVfs drive;
    FaultTally tally;
    const QString breach = EngineWalk(GetParam(), &drive, &tally).walk(40);
    EXPECT_TRUE(breach.isEmpty()) << "seed " << GetParam() << ", " << breach.toStdString();
    EXPECT_GT(tally.refused, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, FeeEngineFaultWalk, ::testing::Range(1u, 25u));

// The long pass (scripts/faults.sh): seed after seed until NIVORA_WALK_FAULTS faults have been
// met; skipped without it.
TEST(FeeEngineFaultWalkLongPass, EveryFaultIsRefusedWholeAndTheSameWriteThenGoesThrough) {
    bool ok = false;
    const int wanted = qEnvironmentVariableIntValue("NIVORA_WALK_FAULTS", &ok);
    if (!ok || wanted <= 0) {
        GTEST_SKIP() << "NIVORA_WALK_FAULTS is not set";
    }
    FaultyVfs drive;
    FaultTally tally;
    unsigned seed = 1;
    for (; tally.faults < wanted; ++seed) {
        const QString breach = EngineWalk(seed, &drive, &tally).walk(40);
        ASSERT_TRUE(breach.isEmpty()) << "seed " << seed << ", " << breach.toStdString();
    }
    std::cout << tally.faults << " faults over " << seed - 1 << " seeds: " << tally.refused
              << " refused, " << tally.afterCommit << " after the write committed\n ";
    for (const auto& [call, count] : tally.byCall) {
        std::cout << " " << call << " " << count;
    }
    std::cout << "\n ";
    for (const auto& [move, count] : tally.byMove) {
        std::cout << " " << move << " " << count;
    }
    std::cout << std::endl;
}

}  // namespace
}  // namespace nivora
