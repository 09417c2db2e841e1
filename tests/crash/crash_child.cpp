// The process the crash test kills. It opens the school's database in the storage folder it is
// given, as the program opens it, and runs fee office work on it without end: billing runs,
// receipts of one student and of a family, voids, charges added, changed and removed, and
// backups, chosen at random from whatever state the database is in. Each operation leaves a
// tag the test can find ("op N" as the receiver, the reason or the line text) and is written to
// the journal before it starts and after it commits (see crash_journal.h).
//
// crash_child <storage folder> <journal> <seed>

#include "core/academics/academics_repository.h"
#include "core/database/app_database.h"
#include "core/database/backup_service.h"
#include "core/database/statement.h"
#include "core/security/approvers.h"
#include "core/settings/app_settings.h"
#include "core/utils/clock.h"
#include "crash/crash_journal.h"
#include "features/fees/data/challan_repository.h"
#include "features/fees/data/concession_repository.h"
#include "features/fees/domain/fee_write_exception.h"
#include "features/students/data/student_repository.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTime>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace nivora::testing {
namespace {

constexpr int keptBackups = 3;

class CrashChild {
public:
    CrashChild(Database& database, QString folder, const QString& journal, quint32 seed)
        : m_database(database),
          m_folder(std::move(folder)),
          m_journal(journal),
          m_random(seed),
          m_academics(database),
          m_students(database),
          m_concessions(database, m_clock),
          m_challans(database, m_clock),
          m_approvers(database, m_clock) {}

    [[noreturn]] void run() {
        qint64 number = m_journal.nextNumber();
        for (;; ++number) {
            // Each operation has a moment of its own, so each backup has a name of its own.
            m_clock.setNow(CrashJournal::momentOf(number));
            runOne(number);
        }
    }

private:
    using Operation = std::function<std::optional<QString>(qint64, QStringList&)>;

    void runOne(qint64 number) {
        // Weights: receipts most, as at a fee counter; a billing run only while a month of
        // the session is still unbilled.
        const QList<std::pair<QString, Operation>> kinds{
            {QStringLiteral("bill"), [this](qint64 n, QStringList& a) { return bill(n, a); }},
            {QStringLiteral("receipt"), [this](qint64 n, QStringList& a) { return receipt(n, a); }},
            {QStringLiteral("receipt"), [this](qint64 n, QStringList& a) { return receipt(n, a); }},
            {QStringLiteral("family"), [this](qint64 n, QStringList& a) { return family(n, a); }},
            {QStringLiteral("void"), [this](qint64 n, QStringList& a) { return voidOne(n, a); }},
            {QStringLiteral("add"), [this](qint64 n, QStringList& a) { return add(n, a); }},
            {QStringLiteral("edit"), [this](qint64 n, QStringList& a) { return edit(n, a); }},
            {QStringLiteral("remove"), [this](qint64 n, QStringList& a) { return remove(n, a); }},
            {QStringLiteral("backup"), [this](qint64 n, QStringList& a) { return backup(n, a); }},
        };
        const auto& [kind, operation] = kinds[m_random.bounded(int(kinds.size()))];
        QStringList args;
        if (!prepare(kind, number, args)) {
            return;
        }
        m_journal.append(QStringLiteral("begin %1 %2 %3").arg(number).arg(kind, args.join(' ')));
        std::optional<QString> result;
        try {
            result = operation(number, args);
        } catch (const FeeWriteException&) {
            m_journal.append(QStringLiteral("done %1 %2 refused").arg(number).arg(kind));
            return;
        }
        m_journal.append(
            QStringLiteral("done %1 %2 ok %3").arg(number).arg(kind, result.value_or("-")));
    }

    // Chooses what the operation works on, reading the database; false when there is
    // nothing for it to do. The choice goes into the journal before the operation starts.
    bool prepare(const QString& kind, qint64 number, QStringList& args) {
        if (kind == QStringLiteral("receipt") || kind == QStringLiteral("family")) {
            const bool ready =
                kind == QStringLiteral("receipt") ? prepareReceipt(number) : prepareFamily(number);
            args = {receiptTotal()};
            return ready;
        }
        if (kind == QStringLiteral("bill")) {
            const std::optional<QDate> month = unbilledMonth();
            if (!month) {
                return false;
            }
            m_drafts = m_challans.preview(
                activeStudents(), session(), month->year(), month->month(), AppSettings(),
                m_academics.feeHeads(true), m_academics.feeGrid(),
                m_academics.termChargesIn(month->year(), month->month()),
                m_academics.seasonalHeadsIn(month->month()), m_concessions.activeOn(*month));
            qsizetype billable = 0;
            for (const ChallanDraft& draft : m_drafts) {
                billable += draft.isBillable() ? 1 : 0;
            }
            args = {month->toString(QStringLiteral("yyyy-MM")), QString::number(billable)};
            return billable > 0;
        }
        if (kind == QStringLiteral("void")) {
            const QList<qint64> payments =
                ids(QStringLiteral("SELECT id FROM payments WHERE received_by LIKE 'op %'"));
            if (payments.isEmpty()) {
                return false;
            }
            const qint64 payment = pick(payments);
            args = {m_database.scalarText(
                        QStringLiteral("SELECT receipt_no FROM payments WHERE id = ?;"), payment),
                    QString::number(m_database.scalar(
                        QStringLiteral("SELECT c.student_id FROM payments p JOIN challans c"
                                       " ON c.id = p.challan_id WHERE p.id = ?;"),
                        payment))};
            return true;
        }
        if (kind == QStringLiteral("edit") || kind == QStringLiteral("remove")) {
            const QList<qint64> lines = ids(QStringLiteral("SELECT id FROM challan_items"));
            if (lines.isEmpty()) {
                return false;
            }
            const qint64 line = pick(lines);
            args = {QString::number(line)};
            if (kind == QStringLiteral("edit")) {
                // A change to the same amount writes nothing, so every edit asks for another.
                const qint64 old = m_database.scalar(
                    QStringLiteral("SELECT amount FROM challan_items WHERE id = ?;"), line);
                qint64 amount = m_random.bounded(1, 40) * 5000;
                amount += amount == old ? 5000 : 0;
                args << QString::number(amount) << QString::number(old);
            }
            return true;
        }
        if (kind == QStringLiteral("add")) {
            const QList<qint64> challans = ids(QStringLiteral("SELECT id FROM challans"));
            if (challans.isEmpty()) {
                return false;
            }
            args = {QString::number(pick(challans))};
            return true;
        }
        if (kind == QStringLiteral("backup")) {
            const BackupService backups(m_database, m_folder, m_clock);
            args = {QFileInfo(QDir(backups.backupDir(QString()))
                                  .filePath(QString::fromLatin1(BackupService::filePrefix) +
                                            m_clock.now().toString(u"yyyy-MM-dd_HHmmss") +
                                            QStringLiteral(".zip")))
                        .fileName()};
            return true;
        }
        return true;
    }

    std::optional<QString> bill(qint64, const QStringList&) {
        m_challans.commit(m_drafts, AppSettings());
        return std::nullopt;
    }

    // A part of one or two lines, now and then a counter discount on another and money held
    // as an advance; late fees are on, so a receipt after the due date charges one.
    ReceiptRequest payment(const QList<OutstandingCharge>& charges, qint64 number) {
        ReceiptRequest request;
        request.settings =
            AppSettings().copyWith({.fineEnabled = true, .fineAmount = Money::fromRupees(50)});
        request.receivedBy = QStringLiteral("op %1").arg(number);
        const OutstandingCharge first = pick(charges);
        // Never after today, which the engine refuses: a month billed ahead is paid today.
        request.paidOn = std::min(
            QDate(first.periodYear, first.periodMonth, 1).addDays(m_random.bounded(20)),
            m_clock.today());
        for (int index = 0; index < 2; ++index) {
            const ChallanItem item = pick(charges).item;
            const qint64 part =
                std::max<qint64>(1, item.balance().paisa() / m_random.bounded(1, 4));
            request.allocations.append({*item.id, Money(part)});
        }
        if (m_random.bounded(3) == 0) {
            const ChallanItem item = pick(charges).item;
            request.waivers.insert(*item.id,
                                   Money(std::max<qint64>(1, item.balance().paisa() / 4)));
        }
        if (m_random.bounded(3) == 0) {
            request.advance = Money::fromRupees(m_random.bounded(1, 10) * 100);
        }
        return request;
    }

    std::optional<QString> receipt(qint64, const QStringList&) {
        return m_challans.recordReceipt(m_receipt);
    }

    std::optional<QString> family(qint64, const QStringList&) {
        return m_challans.recordFamilyReceipt(m_family);
    }

    // Builds the receipt of a student who owes something; false when nobody does.
    bool prepareReceipt(qint64 number) {
        const QList<qint64> students =
            ids(QStringLiteral("SELECT DISTINCT student_id FROM challans"));
        if (students.isEmpty()) {
            return false;
        }
        const qint64 student = pick(students);
        const QList<OutstandingCharge> charges = m_challans.outstandingFor(student);
        if (charges.isEmpty()) {
            return false;
        }
        m_receipt = payment(charges, number);
        m_receipt.studentId = student;
        return true;
    }

    // Builds a receipt over the children of the family; false when they owe nothing.
    bool prepareFamily(qint64 number) {
        const QList<qint64> children =
            ids(QStringLiteral("SELECT id FROM students WHERE family_id IS NOT NULL ORDER BY id"));
        QList<OutstandingCharge> charges;
        for (const qint64 child : children) {
            charges += m_challans.outstandingFor(child);
        }
        if (charges.isEmpty()) {
            return false;
        }
        const ReceiptRequest request = payment(charges, number);
        m_family =
            FamilyReceiptRequest{.familyId = m_database.scalar(
                                     QStringLiteral("SELECT family_id FROM students WHERE id = ?;"),
                                     children.constFirst()),
                                 .advanceFor = pick(children),
                                 .request = request};
        m_receipt = request;
        return true;
    }

    // What the receipt takes in, in paisa: its payments and its advance.
    QString receiptTotal() const {
        Money total = m_receipt.advance;
        for (const PaymentAllocation& allocation : m_receipt.allocations) {
            total += allocation.amount;
        }
        return QString::number(total.paisa());
    }

    std::optional<QString> voidOne(qint64 number, const QStringList& args) {
        if (!m_approval) {
            m_approval = m_approvers.verify(
                m_database.scalar(QStringLiteral("SELECT MIN(id) FROM approvers;")),
                QStringLiteral("1111"));
        }
        m_challans.voidReceipt(args[1].toLongLong(), ReceiptRef::numbered(args[0]),
                               QStringLiteral("op %1").arg(number), *m_approval);
        return std::nullopt;
    }

    std::optional<QString> add(qint64 number, const QStringList& args) {
        m_challans.addCharge(NewCharge{.challanId = args[0].toLongLong(),
                                       .description = QStringLiteral("Crash charge %1").arg(number),
                                       .amount = Money::fromRupees(m_random.bounded(1, 20) * 50),
                                       .reason = QStringLiteral("op %1").arg(number),
                                       .addedBy = QStringLiteral("crash")});
        return std::nullopt;
    }

    std::optional<QString> edit(qint64, const QStringList& args) {
        m_challans.editCharge(args[0].toLongLong(), Money(args[1].toLongLong()));
        return std::nullopt;
    }

    std::optional<QString> remove(qint64 number, const QStringList& args) {
        m_challans.removeCharge(args[0].toLongLong(), QStringLiteral("crash"),
                                QStringLiteral("op %1").arg(number));
        return std::nullopt;
    }

    std::optional<QString> backup(qint64, const QStringList&) {
        BackupService(m_database, m_folder, m_clock).backupNow(QString(), keptBackups);
        return std::nullopt;
    }

    std::optional<QDate> unbilledMonth() {
        const Session current = session();
        for (QDate month = current.startDate; month < current.endDate; month = month.addMonths(1)) {
            if (m_database.scalar(QStringLiteral("SELECT COUNT(*) FROM challans WHERE"
                                                 " period_year = ? AND period_month = ?;"),
                                  month.year(), month.month()) == 0) {
                return month;
            }
        }
        return std::nullopt;
    }

    Session session() const { return m_academics.sessions().constFirst(); }

    QList<Student> activeStudents() const {
        QList<Student> students;
        for (const qint64 id :
             ids(QStringLiteral("SELECT id FROM students WHERE status = 'active' ORDER BY id"))) {
            students.append(*m_students.byId(id));
        }
        return students;
    }

    QList<qint64> ids(const QString& sql) const {
        QList<qint64> values;
        Statement rows = m_database.prepare(sql);
        while (rows.step()) {
            values.append(rows.integer(0));
        }
        return values;
    }

    template <typename T>
    T pick(const QList<T>& values) {
        return values[m_random.bounded(int(values.size()))];
    }

    Database& m_database;
    QString m_folder;
    CrashJournal m_journal;
    QRandomGenerator m_random;
    Clock m_clock = Clock::fixedAt(QDateTime(QDate(2025, 5, 15), QTime(10, 0)));
    AcademicsRepository m_academics;
    StudentRepository m_students;
    ConcessionRepository m_concessions;
    ChallanRepository m_challans;
    Approvers m_approvers;
    std::optional<VerifiedApproval> m_approval;
    QList<ChallanDraft> m_drafts;
    ReceiptRequest m_receipt;
    FamilyReceiptRequest m_family;
};

}  // namespace
}  // namespace nivora::testing

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() != 4) {
        std::fputs("crash_child <storage folder> <journal> <seed>\n", stderr);
        return 2;
    }
    try {
        nivora::AppDatabase app(args[1]);
        nivora::testing::CrashChild(app.open(), args[1], args[2], args[3].toUInt()).run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "crash_child stopped: %s\n", error.what());
        return 1;
    }
}
