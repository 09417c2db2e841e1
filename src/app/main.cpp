/*
 * Starts the program: reads the local zone, builds the application object, opens the database, and
 * only then builds the scope and the main window. If opening the database throws, start-up ends
 * with a critical message naming the step and returns exit code 1, and no window is created.
 */
#include "app/app_scope.h"
#include "app/nivora_app.h"
#include "app/nivora_application.h"
#include "core/database/app_database.h"
#include "core/utils/app_exception.h"
#include "core/utils/local_zone.h"

#include <QDir>
#include <QMessageBox>

#include <memory>

namespace {

// Start-up stops at the first failure and says which step failed and why; the window's
// content is never shown over a database that did not open.
int reportStartupFailure(const QString& step, const QString& message) {
    QString detail = message;
    // The file path is added only when the database reports one; otherwise the box shows just the
    // error text.
    if (const auto path = nivora::AppDatabase::instance().databasePath()) {
        detail += QStringLiteral("\n\nDatabase file: %1").arg(QDir::toNativeSeparators(*path));
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Nivora could not start"),
                    QStringLiteral("%1 failed.").arg(step), QMessageBox::Close);
    box.setInformativeText(detail);
    box.exec();
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    nivora::LocalZone::readOnce();
    nivora::NivoraApplication application(argc, argv);

    nivora::Database* database = nullptr;
    QString storageDirectory;
    try {
        nivora::AppDatabase& appDatabase = nivora::AppDatabase::instance();
        database = &appDatabase.open();
        storageDirectory = appDatabase.storageDirectory();
    } catch (const nivora::AppException& error) {
        return reportStartupFailure(QStringLiteral("Opening the database"), error.message());
    } catch (const std::exception& error) {
        return reportStartupFailure(QStringLiteral("Opening the database"),
                                    QString::fromUtf8(error.what()));
    }

    // Reached only with a database pointer set, since every failure above returned.
    nivora::AppScope scope(*database, storageDirectory);
    nivora::NivoraApp window(scope);
    window.show();
    return nivora::NivoraApplication::exec();
}
