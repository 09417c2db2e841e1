/*
 * Wraps event delivery: an AppException or standard exception thrown while any event is handled is
 * shown in a warning box over the active window, and the program keeps running.
 */
#include "app/nivora_application.h"

#include "core/utils/app_exception.h"

#include <QMessageBox>

namespace nivora {

NivoraApplication::NivoraApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Nivora"));
    setApplicationDisplayName(QStringLiteral("Nivora"));
}

bool NivoraApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const AppException& error) {
        showError(error.message());
    } catch (const std::exception& error) {
        showError(QString::fromUtf8(error.what()));
    }
    // Reached only after an error was shown; the event is reported as not handled.
    return false;
}

void NivoraApplication::showError(const QString& message) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Something went wrong"),
                    QStringLiteral("That action could not be completed."), QMessageBox::Ok,
                    activeWindow());
    box.setInformativeText(message);
    box.exec();
}

}  // namespace nivora
