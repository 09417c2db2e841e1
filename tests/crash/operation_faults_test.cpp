#include "core/database/app_database.h"
#include "core/database/archive_exception.h"
#include "core/database/backup_exception.h"
#include "core/database/backup_service.h"
#include "crash/crash_journal.h"
#include "crash/crash_operations.h"
#include "crash/crash_school.h"
#include "features/fees/domain/fee_write_exception.h"
#include "support/faulty_vfs.h"
#include "support/fee_invariants.h"
#include "support/fee_snapshot.h"
#include "support/file_size_limit.h"
#include "support/test_files.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <iostream>
#include <map>

namespace nivora::testing {
namespace {

// What a refused operation of each kind may say: its area's sentence, SQLite's or the file
// system's words after it.
const std::map<QString, QStringList> kSentences = {
    {QStringLiteral("backup"),
     {QStringLiteral("The snapshot could not be written: "),
      QStringLiteral("The backup could not be written: ")}},
    {QStringLiteral("archive"),
     {QStringLiteral("Could not write the archive file: "),
      QStringLiteral("The archive file was written and verified, but the live rows could not be "
                     "removed: ")}},
    {QStringLiteral("restore"),
     {QStringLiteral("The backup could not be checked: "),
      QStringLiteral("The restore could not be staged: ")}},
};

bool isFileWork(const QString& kind) {
    return kind == QStringLiteral("backup") || kind == QStringLiteral("restore");
}

// What one operation may change: the fee tables, the students, the sessions and the archive
// records with their counted numbers and receipts, and the files of the storage folder (the
// database's own log files aside, which come and go as it is opened; an archive file, which a
// failed archive may leave, not recorded, for the next one to write afresh; and the backup
// folder itself, made before the backup is).
QStringList stateOf(Database& database, const CrashSchool& school) {
    QStringList state = FeeSnapshot::withStudents(database).rows;
    state += FeeSnapshot::ofTables(database,
                                   {QStringLiteral("sessions"), QStringLiteral("archived_sessions"),
                                    QStringLiteral("archived_numbers"),
                                    QStringLiteral("archived_receipts")})
                 .rows;
    for (const QString& name : listing(school.folder())) {
        if (!name.endsWith(QStringLiteral("-wal")) && !name.endsWith(QStringLiteral("-shm")) &&
            !name.startsWith(QStringLiteral("session_")) &&
            name != QString::fromLatin1(BackupService::defaultFolderName)) {
            state << name;
        }
    }
    return state;
}

struct Tally {
    int faults = 0;
    int refused = 0;
    std::map<QString, int> byKind;
};

// Works the crash test's operations on one school, each first on a failing drive: a fault at a
// random write, sync or truncate of the operation (SQLite's files), or, for a backup or a
// restore, a disk that has room for only so many bytes of any file (the ZIP, the snapshot,
// the staged files). An operation the fault reached must be refused with its area's sentence
// and leave the books and the files as they were, also once the program starts again; the
// same operation, with the same choices, then runs on a sound drive and must go through.
class FaultRun {
public:
    FaultRun(FaultyVfs& drive, quint32 seed, Tally& tally)
        : m_drive(drive),
          m_tally(tally),
          m_faultRandom(seed),
          m_plan(seed),
          m_app(m_school.folder()),
          m_database(m_app.open()),
          m_operations(m_database, m_school.folder(), m_clock, seed) {
        m_databaseBytes = QFileInfo(m_school.database()).size();
    }

    // The first breach found, or an empty text after `steps` operations that kept every rule.
    QString walk(int steps) {
        for (qint64 number = 1; number <= steps; ++number) {
            m_clock.setNow(CrashJournal::momentOf(number));
            const std::optional<CrashOperations::Choice> choice = m_operations.choose(number);
            if (!choice) {
                continue;
            }
            const QString breach = step(number, *choice);
            if (!breach.isEmpty()) {
                return QStringLiteral("op %1 (%2 %3): %4")
                    .arg(number)
                    .arg(choice->kind, choice->args.join(QLatin1Char(' ')), breach);
            }
        }
        return {};
    }

private:
    // The refusal the operation ended with: empty when it went through.
    QString attempt(qint64 number, const CrashOperations::Choice& choice) {
        try {
            m_operations.run(number, choice);
        } catch (const FeeWriteException& error) {
            return error.message();
        } catch (const BackupException& error) {
            return error.message();
        } catch (const ArchiveException& error) {
            return error.message();
        } catch (const std::exception& error) {
            // No sentence of the program's own: the checks below name it.
            return QStringLiteral("(no sentence) ") + QString::fromUtf8(error.what());
        }
        return {};
    }

    QString step(qint64 number, const CrashOperations::Choice& choice) {
        const QStringList before = stateOf(m_database, m_school);
        const QRandomGenerator choices = m_operations.random();
        QString words;
        QString injector;
        bool fired = false;
        QString refusal;
        if (isFileWork(choice.kind) && m_faultRandom.bounded(2) == 0) {
            const rlim_t room = 1 + m_faultRandom.bounded(int(m_databaseBytes * 2));
            {
                const FileSizeLimit fullDisk(room);
                refusal = attempt(number, choice);
            }
            fired = FileSizeLimit::hit();
            injector = QStringLiteral(" (full disk)");
        } else {
            const FaultPlan::Choice fault = m_plan.arm(m_drive, choice.kind.toStdString());
            refusal = attempt(number, choice);
            m_drive.disarm();
            m_plan.note(m_drive, choice.kind.toStdString());
            fired = m_drive.fired();
            words = FaultyVfs::messageOf(fault.fault);
        }
        if (!fired) {
            return verdict(refusal, before);
        }
        ++m_tally.faults;
        ++m_tally.byKind[choice.kind + injector];
        if (!m_database.isOpen()) {
            // A restore was staged, and the start after it met the fault: the program shows
            // that as "Opening the database failed." with the disk's words, and the next start
            // carries on from there.
            if (!refusal.contains(words)) {
                return QStringLiteral("the start after the restore failed as \"%1\"").arg(refusal);
            }
            m_operations.startAgain();
            return rulesBroken();
        }
        if (refusal.isEmpty()) {
            // Work that went through though the drive failed under it must be whole: a fee
            // write whose log was copied into the database only after it committed, an archive
            // whose compaction after it failed, a restore whose old database could not be
            // tidied before it was swapped out.
            const bool feeWrite = !kSentences.contains(choice.kind);
            if (feeWrite && QFileInfo(m_drive.firedOn()).fileName() != AppDatabase::fileName) {
                return QStringLiteral("a fault on %1 was taken for success")
                    .arg(QFileInfo(m_drive.firedOn()).fileName());
            }
            m_operations.startAgain();
            return rulesBroken();
        }
        ++m_tally.refused;
        const QStringList sentences = kSentences.contains(choice.kind)
                                          ? kSentences.at(choice.kind)
                                          : QStringList{QStringLiteral("Could not ")};
        const bool said =
            std::any_of(sentences.cbegin(), sentences.cend(),
                        [&](const QString& start) { return refusal.startsWith(start); });
        if (!said || !refusal.contains(words)) {
            return QStringLiteral("the fault reached the user as \"%1\"").arg(refusal);
        }
        if (const QString left = changes(before); !left.isEmpty()) {
            return QStringLiteral("the fault left %1 behind: %2").arg(left, refusal);
        }
        m_operations.startAgain();
        if (const QString left = changes(before); !left.isEmpty()) {
            return QStringLiteral("what the fault stopped came back at the next start (%1): %2")
                .arg(left, refusal);
        }
        if (const QString broken = rulesBroken(); !broken.isEmpty()) {
            return broken;
        }

        // The same operation, with the same choices, on a sound drive.
        m_operations.random() = choices;
        m_drive.arm(FaultyVfs::Call::write, 0, FaultyVfs::Fault::full);
        const QString again = attempt(number, choice);
        m_plan.note(m_drive, choice.kind.toStdString());
        if (!again.isEmpty() &&
            (kSentences.contains(choice.kind) || again.startsWith(QStringLiteral("Could not ")))) {
            return QStringLiteral("on a sound drive again it failed: ") + again;
        }
        return verdict(again, before);
    }

    // The rules of any operation on a sound drive.
    QString verdict(const QString& refusal, const QStringList& before) {
        if (!refusal.isEmpty()) {
            // Only the fee engine turns work away; it writes nothing when it does.
            if (refusal.startsWith(QStringLiteral("Could not "))) {
                return QStringLiteral("refused without a fault: ") + refusal;
            }
            if (const QString left = changes(before); !left.isEmpty()) {
                return QStringLiteral("the refusal left %1 behind: %2").arg(left, refusal);
            }
            return {};
        }
        return rulesBroken();
    }

    // What differs from `before`, in a line or two; empty when nothing does.
    QString changes(const QStringList& before) {
        const QStringList now = stateOf(m_database, m_school);
        QStringList differing;
        for (const QString& line : now) {
            if (!before.contains(line)) {
                differing << QStringLiteral("+ ") + line.left(120);
            }
        }
        for (const QString& line : before) {
            if (!now.contains(line)) {
                differing << QStringLiteral("- ") + line.left(120);
            }
        }
        return differing.mid(0, 4).join(QStringLiteral("; "));
    }

    QString rulesBroken() {
        QStringList broken = FeeInvariants::breaches(m_database);
        broken += m_school.archiveFaults(m_database);
        broken += m_school.backupFaults();
        return broken.join(QLatin1Char('\n'));
    }

    FaultyVfs& m_drive;
    Tally& m_tally;
    QRandomGenerator m_faultRandom;
    FaultPlan m_plan;
    CrashSchool m_school;
    Clock m_clock = Clock::fixedAt(CrashJournal::momentOf(0));
    AppDatabase m_app;
    Database& m_database;
    CrashOperations m_operations;
    qint64 m_databaseBytes = 0;
};

// The crash test's operations, archive and restore included, on a failing drive: a short pass
// of schools 1 to 24, 30 operations each.
class CrashOperationFaults : public ::testing::TestWithParam<quint32> {};

TEST_P(CrashOperationFaults, EveryFaultIsRefusedWholeAndTheSameOperationThenGoesThrough) {
    FaultyVfs drive;
    Tally tally;
    const QString breach = FaultRun(drive, GetParam(), tally).walk(30);
    EXPECT_TRUE(breach.isEmpty()) << "seed " << GetParam() << ", " << breach.toStdString();
    EXPECT_GT(tally.refused, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, CrashOperationFaults, ::testing::Range(quint32(1), quint32(25)));

// The long pass (scripts/faults.sh): school after school until NIVORA_OPERATION_FAULTS faults
// have been met; skipped without it.
TEST(CrashOperationFaultsLongPass, EveryFaultIsRefusedWholeAndTheSameOperationThenGoesThrough) {
    bool ok = false;
    const int wanted = qEnvironmentVariableIntValue("NIVORA_OPERATION_FAULTS", &ok);
    if (!ok || wanted <= 0) {
        GTEST_SKIP() << "NIVORA_OPERATION_FAULTS is not set";
    }
    FaultyVfs drive;
    Tally tally;
    quint32 seed = 1;
    for (; tally.faults < wanted; ++seed) {
        const QString breach = FaultRun(drive, seed, tally).walk(30);
        ASSERT_TRUE(breach.isEmpty()) << "seed " << seed << ", " << breach.toStdString();
    }
    std::cout << tally.faults << " faults over " << seed - 1 << " schools, " << tally.refused
              << " refused;";
    for (const auto& [kind, count] : tally.byKind) {
        std::cout << " " << kind.toStdString() << " " << count;
    }
    std::cout << std::endl;
}

}  // namespace
}  // namespace nivora::testing
