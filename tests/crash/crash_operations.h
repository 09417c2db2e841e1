#pragma once

#include "core/academics/academics_repository.h"
#include "core/database/database.h"
#include "core/security/approvers.h"
#include "core/security/verified_approval.h"
#include "core/utils/clock.h"
#include "features/fees/data/challan_repository.h"
#include "features/fees/data/concession_repository.h"
#include "features/fees/domain/family_receipt_request.h"
#include "features/fees/domain/receipt_request.h"
#include "features/students/data/student_repository.h"

#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace nivora::testing {

// The office work the crash test kills and the fault test fails, on a school of the crash
// test (the fee desk of tests/support with a settled session 2024-25 behind it): billing runs,
// receipts of one student and of a family, voids, charges added, changed and removed, backups,
// archiving the settled session, and restoring a backup, chosen at random from whatever state
// the database is in. Each operation leaves a tag the crash test can find ("op N" as the
// receiver, the reason or the line text; its moment as the archive's time).
//
// A restore stages the backup and then starts again as the program does after it: the
// database is closed and opened anew in the same object, the staged restore swapped in.
class CrashOperations {
public:
    // The work chosen for operation N and what it works on, as the journal records it.
    struct Choice {
        QString kind;
        QStringList args;
    };

    static constexpr int keptBackups = 3;
    static constexpr const char* olderSessionName = "2024-25";

    // `database` is the program's connection to the school in `folder`; the operations keep
    // using the same object after a restore starts it again. `clock` must outlive this.
    CrashOperations(Database& database, QString folder, Clock& clock, quint32 seed);

    // Chooses the work of operation `number`, reading the database; nothing when the work
    // drawn has nothing to work on.
    std::optional<Choice> choose(qint64 number);
    // Does it; returns the receipt number of a receipt. The program's refusals pass on as
    // they are (FeeWriteException, BackupException, ArchiveException).
    std::optional<QString> run(qint64 number, const Choice& choice);

    // Called by a restore once its backup is staged, before the database starts again.
    void onStaged(std::function<void()> staged) { m_staged = std::move(staged); }

    // The operation whose backup this is, from the moment in its name (CrashJournal::momentOf).
    static std::optional<qint64> backupNumber(const QString& fileName);

    QString backupFolder() const;
    QRandomGenerator& random() { return m_random; }

    // Closes the database and opens it again as the next start of the program does, a staged
    // restore swapped in first.
    void startAgain();

private:
    std::optional<QString> receipt();
    std::optional<QString> family();
    void voidOne(qint64 number, const QStringList& args);
    void add(qint64 number, const QStringList& args);
    void backup();
    void archive();
    void restore(const QStringList& args);

    bool prepare(const QString& kind, qint64 number, QStringList& args);
    ReceiptRequest payment(const QList<OutstandingCharge>& charges, qint64 number);
    bool prepareReceipt(qint64 number);
    bool prepareFamily(qint64 number);
    QString receiptTotal() const;
    std::optional<QDate> unbilledMonth();
    Session session() const;
    std::optional<qint64> olderSession() const;
    QList<Student> activeStudents() const;
    QList<qint64> ids(const QString& sql, std::optional<qint64> parameter = std::nullopt) const;

    template <typename T>
    T pick(const QList<T>& values) {
        return values[m_random.bounded(int(values.size()))];
    }

    Database& m_database;
    QString m_folder;
    Clock& m_clock;
    QRandomGenerator m_random;
    AcademicsRepository m_academics;
    StudentRepository m_students;
    ConcessionRepository m_concessions;
    ChallanRepository m_challans;
    Approvers m_approvers;
    std::optional<VerifiedApproval> m_approval;
    std::function<void()> m_staged;
    QList<ChallanDraft> m_drafts;
    ReceiptRequest m_receipt;
    FamilyReceiptRequest m_family;
};

}  // namespace nivora::testing
