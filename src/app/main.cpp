#include "core/database/app_database.h"
#include "core/utils/app_exception.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMessageBox>

namespace {

// Start-up stops at the first failure and says which step failed and why; the window's
// content is never shown over a database that did not open.
int reportStartupFailure(const QString& step, const QString& message) {
    QString detail = message;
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
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nivora"));

    try {
        nivora::AppDatabase::instance().open();
    } catch (const nivora::AppException& error) {
        return reportStartupFailure(QStringLiteral("Opening the database"), error.message());
    } catch (const std::exception& error) {
        return reportStartupFailure(QStringLiteral("Opening the database"),
                                    QString::fromUtf8(error.what()));
    }

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Nivora"));
    window.show();
    return QApplication::exec();
}
