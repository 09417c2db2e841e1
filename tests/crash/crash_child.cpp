// The process the crash test kills. It opens the school's database in the storage folder it is
// given, as the program opens it, and runs the office work of crash_operations.h on it without
// end, each operation written to the journal before it starts and after it commits (see
// crash_journal.h); a restore also once its backup is staged.
//
// crash_child <storage folder> <journal> <seed>

#include "core/database/app_database.h"
#include "crash/crash_journal.h"
#include "crash/crash_operations.h"
#include "features/fees/domain/fee_write_exception.h"

#include <QCoreApplication>

#include <cstdio>

namespace nivora::testing {
namespace {

[[noreturn]] void work(Database& database, const QString& folder, const QString& journalPath,
                       quint32 seed) {
    const CrashJournal journal(journalPath);
    // Each operation has a moment of its own, so each backup has a name of its own.
    Clock clock = Clock::fixedAt(CrashJournal::momentOf(0));
    CrashOperations operations(database, folder, clock, seed);
    qint64 number = journal.nextNumber();
    operations.onStaged([&] { journal.append(QStringLiteral("staged %1").arg(number)); });
    for (;; ++number) {
        clock.setNow(CrashJournal::momentOf(number));
        const std::optional<CrashOperations::Choice> choice = operations.choose(number);
        if (!choice) {
            continue;
        }
        journal.append(QStringLiteral("begin %1 %2 %3")
                           .arg(number)
                           .arg(choice->kind, choice->args.join(QLatin1Char(' '))));
        std::optional<QString> result;
        try {
            result = operations.run(number, *choice);
        } catch (const FeeWriteException&) {
            journal.append(QStringLiteral("done %1 %2 refused").arg(number).arg(choice->kind));
            continue;
        }
        journal.append(
            QStringLiteral("done %1 %2 ok %3").arg(number).arg(choice->kind, result.value_or("-")));
    }
}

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
        nivora::testing::work(app.open(), args[1], args[2], args[3].toUInt());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "crash_child stopped: %s\n", error.what());
        return 1;
    }
}
