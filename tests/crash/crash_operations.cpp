/*
 * Carries out the crash test's random office work on the live database. choose draws a kind, and
 * prepare reads the database for something that kind can act on, fills the journal's arguments and
 * keeps the drafts or receipt it built in members. run then does that work through the fee, backup
 * and archive services, so choose must come right before run for the same number. The clock's
 * moment gives each backup its name, and backupNumber turns a name back into an operation number.
 * A restore stages its backup, reports it through the staged callback, then reopens the database
 * inside the shared Database object.
 */
#include "crash/crash_operations.h"

#include "core/database/app_database.h"
#include "core/database/archive_service.h"
#include "core/database/backup_file.h"
#include "core/database/backup_service.h"
#include "core/database/statement.h"
#include "core/settings/app_settings.h"
#include "crash/crash_journal.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace nivora::testing {

// Every repository gets the same Database object and clock as this class; startAgain assigns a new
// connection to that object rather than rebinding the reference.
CrashOperations::CrashOperations(Database& database, QString folder, Clock& clock, quint32 seed)
    : m_database(database),
      m_folder(std::move(folder)),
      m_clock(clock),
      m_random(seed),
      m_academics(database),
      m_students(database),
      m_concessions(database, clock),
      m_challans(database, clock),
      m_approvers(database, clock) {}

// Each of the eleven entries is equally likely, so a receipt is drawn 2 times in 11; a drawn
// restore is dropped half the time, leaving it about 1 in 22.
std::optional<CrashOperations::Choice> CrashOperations::choose(qint64 number) {
    // Weights: receipts most, as at a fee counter; a billing run only while a month of the
    // session is still unbilled, an archive only while the settled session is live, and a
    // restore, which undoes work, seldom.
    static const QStringList kinds{
        QStringLiteral("bill"),    QStringLiteral("receipt"), QStringLiteral("receipt"),
        QStringLiteral("family"),  QStringLiteral("void"),    QStringLiteral("add"),
        QStringLiteral("edit"),    QStringLiteral("remove"),  QStringLiteral("backup"),
        QStringLiteral("archive"), QStringLiteral("restore")};
    Choice choice{pick(kinds), {}};
    if (choice.kind == QStringLiteral("restore") && m_random.bounded(2) == 0) {
        return std::nullopt;
    }
    // An empty result tells the caller to skip this number and journal nothing for it.
    if (!prepare(choice.kind, number, choice.args)) {
        return std::nullopt;
    }
    return choice;
}

// Uses what prepare left behind: bill commits m_drafts, receipt and family record m_receipt and
// m_family, and the other kinds read args in the order prepare wrote them. Only the receipt kinds
// return a value, the receipt number.
std::optional<QString> CrashOperations::run(qint64 number, const Choice& choice) {
    const QString& kind = choice.kind;
    const QStringList& args = choice.args;
    if (kind == QStringLiteral("bill")) {
        m_challans.commit(m_drafts, AppSettings());
    } else if (kind == QStringLiteral("receipt")) {
        return receipt();
    } else if (kind == QStringLiteral("family")) {
        return family();
    } else if (kind == QStringLiteral("void")) {
        voidOne(number, args);
    } else if (kind == QStringLiteral("add")) {
        add(number, args);
    } else if (kind == QStringLiteral("edit")) {
        // args[1] is the new amount in paisa; args[2], the old amount, is only recorded in the
        // journal.
        m_challans.editCharge(args[0].toLongLong(), Money(args[1].toLongLong()));
    } else if (kind == QStringLiteral("remove")) {
        // The "op N" reason is the tag that marks this removal as this operation's.
        m_challans.removeCharge(args[0].toLongLong(), QStringLiteral("crash"),
                                QStringLiteral("op %1").arg(number));
    } else if (kind == QStringLiteral("backup")) {
        backup();
    } else if (kind == QStringLiteral("archive")) {
        archive();
    } else if (kind == QStringLiteral("restore")) {
        restore(args);
    }
    return std::nullopt;
}

// Inverts the naming that prepare predicts for a backup. A name without the prefix and ".zip", or
// with an unparsable stamp, gives nothing.
std::optional<qint64> CrashOperations::backupNumber(const QString& fileName) {
    const QString prefix = QString::fromLatin1(BackupService::filePrefix);
    if (!fileName.startsWith(prefix) || !fileName.endsWith(QStringLiteral(".zip"))) {
        return std::nullopt;
    }
    // The 17 characters are exactly the yyyy-MM-dd_HHmmss stamp that follows the prefix.
    const QDateTime moment =
        QDateTime::fromString(fileName.mid(prefix.size(), 17), QStringLiteral("yyyy-MM-dd_HHmmss"));
    if (!moment.isValid()) {
        return std::nullopt;
    }
    // momentOf(n) is momentOf(0) plus n seconds, so the gap in seconds is the number: a stamp 42
    // seconds after momentOf(0) gives operation 42.
    return CrashJournal::momentOf(0).secsTo(moment);
}

QString CrashOperations::backupFolder() const {
    return QDir(m_folder).filePath(QString::fromLatin1(BackupService::defaultFolderName));
}

void CrashOperations::startAgain() {
    // Closed first so the next open can swap in a staged restore, as a fresh start of the program
    // would.
    AppDatabase::closeCleanly(m_database);
    AppDatabase next(m_folder);
    // The opened connection is moved into the object m_database refers to, so every holder of that
    // reference sees the reopened database.
    m_database = std::move(next.open());
}

// Returns false when the kind has nothing to act on. It fills args with what the journal records,
// and for bill and the receipts it also fills m_drafts, m_receipt or m_family for run.
bool CrashOperations::prepare(const QString& kind, qint64 number, QStringList& args) {
    if (kind == QStringLiteral("receipt") || kind == QStringLiteral("family")) {
        const bool ready =
            kind == QStringLiteral("receipt") ? prepareReceipt(number) : prepareFamily(number);
        // The receipt's total in paisa is its only journal argument, set even when nothing was
        // prepared.
        args = {receiptTotal()};
        return ready;
    }
    if (kind == QStringLiteral("bill")) {
        const std::optional<QDate> month = unbilledMonth();
        if (!month) {
            return false;
        }
        // Drafts are built for the first month of the session that has no challans yet. run
        // commits them as they are.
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
        // A month whose drafts are all unbillable gives no operation.
        return billable > 0;
    }
    if (kind == QStringLiteral("void")) {
        // Only payments whose receiver is an "op N" tag, those recorded by this class, are
        // candidates for a void.
        const QList<qint64> payments =
            ids(QStringLiteral("SELECT id FROM payments WHERE received_by LIKE 'op %'"));
        if (payments.isEmpty()) {
            return false;
        }
        const qint64 payment = pick(payments);
        // args are the receipt number, then the student of that payment's challan, which voidOne
        // reads in that order.
        args = {m_database.scalarText(
                    QStringLiteral("SELECT receipt_no FROM payments WHERE id = ?;"), payment),
                QString::number(m_database.scalar(
                    QStringLiteral("SELECT c.student_id FROM payments p JOIN challans c"
                                   " ON c.id = p.challan_id WHERE p.id = ?;"),
                    payment))};
        return true;
    }
    // The settled session is archived whole or not at all: no operation but the archive
    // touches its challans.
    const qint64 current = *session().id;
    if (kind == QStringLiteral("edit") || kind == QStringLiteral("remove")) {
        const QList<qint64> lines =
            ids(QStringLiteral("SELECT i.id FROM challan_items i JOIN challans c"
                               " ON c.id = i.challan_id WHERE c.session_id = ?"),
                current);
        if (lines.isEmpty()) {
            return false;
        }
        const qint64 line = pick(lines);
        args = {QString::number(line)};
        if (kind == QStringLiteral("edit")) {
            // A change to the same amount writes nothing, so every edit asks for another.
            const qint64 old = m_database.scalar(
                QStringLiteral("SELECT amount FROM challan_items WHERE id = ?;"), line);
            // bounded(1, 40) gives 1 to 39, so amounts run from 5000 to 195000 paisa. If the old
            // amount is 25000 and the draw is 5, the 25000 becomes 30000.
            qint64 amount = m_random.bounded(1, 40) * 5000;
            amount += amount == old ? 5000 : 0;
            args << QString::number(amount) << QString::number(old);
        }
        return true;
    }
    if (kind == QStringLiteral("add")) {
        const QList<qint64> challans =
            ids(QStringLiteral("SELECT id FROM challans WHERE session_id = ?"), current);
        if (challans.isEmpty()) {
            return false;
        }
        args = {QString::number(pick(challans))};
        return true;
    }
    if (kind == QStringLiteral("backup")) {
        const BackupService backups(m_database, m_folder, m_clock);
        // The name is predicted from the clock's moment, which the child sets per operation, so
        // backupNumber can map it back to this number.
        args = {QFileInfo(QDir(backups.backupDir(QString()))
                              .filePath(QString::fromLatin1(BackupService::filePrefix) +
                                        m_clock.now().toString(u"yyyy-MM-dd_HHmmss") +
                                        QStringLiteral(".zip")))
                    .fileName()};
        return true;
    }
    if (kind == QStringLiteral("archive")) {
        const std::optional<qint64> older = olderSession();
        // An archive needs the settled session to exist and still hold live challans.
        if (!older || m_database.scalar(QStringLiteral("SELECT COUNT(*) FROM challans"
                                                       " WHERE session_id = ?;"),
                                        *older) == 0) {
            return false;
        }
        args = {QString::number(*older)};
        return true;
    }
    if (kind == QStringLiteral("restore")) {
        QStringList names;
        // Only backups whose names carry a parsable stamp can be traced to an operation, so only
        // those are offered.
        for (const BackupFile& backup : BackupService(m_database, m_folder, m_clock).list({})) {
            if (backupNumber(backup.name())) {
                names << backup.name();
            }
        }
        if (names.isEmpty()) {
            return false;
        }
        const QString name = pick(names);
        args = {name, QString::number(*backupNumber(name))};
        return true;
    }
    return true;
}

// A part of one or two lines, now and then a counter discount on another and money held as an
// advance; late fees are on, so a receipt after the due date charges one.
ReceiptRequest CrashOperations::payment(const QList<OutstandingCharge>& charges, qint64 number) {
    ReceiptRequest request;
    // Late fees are switched on with a 50-rupee fine.
    request.settings =
        AppSettings().copyWith({.fineEnabled = true, .fineAmount = Money::fromRupees(50)});
    request.receivedBy = QStringLiteral("op %1").arg(number);
    // The first picked charge's month sets the payment date: its first day plus 0 to 19 days,
    // capped at today.
    const OutstandingCharge first = pick(charges);
    // Never after today, which the engine refuses: a month billed ahead is paid today.
    request.paidOn = std::min(
        QDate(first.periodYear, first.periodMonth, 1).addDays(m_random.bounded(20)),
        m_clock.today());
    // Two draws, possibly of the same line, each pay part of a balance.
    for (int index = 0; index < 2; ++index) {
        const ChallanItem item = pick(charges).item;
        // The balance is divided by 1, 2 or 3 with at least 1 paisa: a 90000-paisa balance divided
        // by 3 pays 30000.
        const qint64 part = std::max<qint64>(1, item.balance().paisa() / m_random.bounded(1, 4));
        request.allocations.append({*item.id, Money(part)});
    }
    // One time in three, a quarter of a picked line's balance is waived, at least 1 paisa.
    if (m_random.bounded(3) == 0) {
        const ChallanItem item = pick(charges).item;
        request.waivers.insert(*item.id, Money(std::max<qint64>(1, item.balance().paisa() / 4)));
    }
    // One time in three, 100 to 900 rupees is paid in as an advance.
    if (m_random.bounded(3) == 0) {
        request.advance = Money::fromRupees(m_random.bounded(1, 10) * 100);
    }
    return request;
}

std::optional<QString> CrashOperations::receipt() {
    return m_challans.recordReceipt(m_receipt);
}

std::optional<QString> CrashOperations::family() {
    return m_challans.recordFamilyReceipt(m_family);
}

// Builds the receipt of a student who owes something; false when nobody does.
bool CrashOperations::prepareReceipt(qint64 number) {
    // Any student with a challan is a candidate, but only one who still owes something gets a
    // receipt.
    const QList<qint64> students = ids(QStringLiteral("SELECT DISTINCT student_id FROM challans"));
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
bool CrashOperations::prepareFamily(qint64 number) {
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
    // The family comes from the lowest-numbered child with a family, and the advance is credited
    // to a randomly picked child.
    m_family = FamilyReceiptRequest{
        .familyId = m_database.scalar(
            QStringLiteral("SELECT family_id FROM students WHERE id = ?;"), children.constFirst()),
        .advanceFor = pick(children),
        .request = request};
    // The family's request is also copied into m_receipt, so that receiptTotal, called next by
    // prepare, totals the family receipt.
    m_receipt = request;
    return true;
}

// What the receipt takes in, in paisa: its payments and its advance.
QString CrashOperations::receiptTotal() const {
    // Waivers are not counted: allocations of 30000 and 45000 with a 20000 advance give "95000".
    Money total = m_receipt.advance;
    for (const PaymentAllocation& allocation : m_receipt.allocations) {
        total += allocation.amount;
    }
    return QString::number(total.paisa());
}

void CrashOperations::voidOne(qint64 number, const QStringList& args) {
    // The approval is verified only once, with the lowest approver id and the code "1111", and is
    // then reused for every later void.
    if (!m_approval) {
        m_approval =
            m_approvers.verify(m_database.scalar(QStringLiteral("SELECT MIN(id) FROM approvers;")),
                               QStringLiteral("1111"));
    }
    m_challans.voidReceipt(args[1].toLongLong(), ReceiptRef::numbered(args[0]),
                           QStringLiteral("op %1").arg(number), *m_approval);
}

void CrashOperations::add(qint64 number, const QStringList& args) {
    // The added amount is 50 to 950 rupees, and its reason carries the "op N" tag.
    m_challans.addCharge(NewCharge{.challanId = args[0].toLongLong(),
                                   .description = QStringLiteral("Crash charge %1").arg(number),
                                   .amount = Money::fromRupees(m_random.bounded(1, 20) * 50),
                                   .reason = QStringLiteral("op %1").arg(number),
                                   .addedBy = QStringLiteral("crash")});
}

void CrashOperations::backup() {
    // keptBackups (3) is passed as the keep count for this backup run.
    BackupService(m_database, m_folder, m_clock).backupNow(QString(), keptBackups);
}

void CrashOperations::archive() {
    const std::optional<qint64> older = olderSession();
    // prepare has already checked that the settled session exists for this operation.
    ArchiveService(m_database, m_clock).archive(*older);
}

void CrashOperations::restore(const QStringList& args) {
    // Staging comes first, then the callback, then the reopen, so the journal's staged line is on
    // disk before any swap.
    BackupService(m_database, m_folder, m_clock)
        .stageRestore(QDir(backupFolder()).filePath(args[0]));
    if (m_staged) {
        m_staged();
    }
    startAgain();
}

std::optional<QDate> CrashOperations::unbilledMonth() {
    const Session current = session();
    // The loop walks the session month by month from its start date and stops before its end date.
    for (QDate month = current.startDate; month < current.endDate; month = month.addMonths(1)) {
        if (m_database.scalar(QStringLiteral("SELECT COUNT(*) FROM challans WHERE session_id = ?"
                                             " AND period_year = ? AND period_month = ?;"),
                              *current.id, month.year(), month.month()) == 0) {
            return month;
        }
    }
    return std::nullopt;
}

Session CrashOperations::session() const {
    // Takes the first session the academics repository lists.
    return m_academics.sessions().constFirst();
}

std::optional<qint64> CrashOperations::olderSession() const {
    const qint64 id = m_database.scalar(QStringLiteral("SELECT id FROM sessions WHERE name = ?;"),
                                        QString::fromLatin1(olderSessionName));
    // A scalar of 0 stands for no session by that name.
    return id == 0 ? std::nullopt : std::optional<qint64>(id);
}

QList<Student> CrashOperations::activeStudents() const {
    QList<Student> students;
    for (const qint64 id :
         ids(QStringLiteral("SELECT id FROM students WHERE status = 'active' ORDER BY id"))) {
        students.append(*m_students.byId(id));
    }
    return students;
}

// At most one parameter is bound, at position 1; each row's first column is collected.
QList<qint64> CrashOperations::ids(const QString& sql, std::optional<qint64> parameter) const {
    QList<qint64> values;
    Statement rows = m_database.prepare(sql);
    if (parameter) {
        rows.bind(1, *parameter);
    }
    while (rows.step()) {
        values.append(rows.integer(0));
    }
    return values;
}

}  // namespace nivora::testing
