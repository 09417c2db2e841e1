#pragma once

#include <QApplication>

namespace nivora {

// The toolkit's application object with the program's top-level error reporting: an error
// that escapes any action of the user is shown in a message and the program goes on.
class NivoraApplication : public QApplication {
    Q_OBJECT

public:
    NivoraApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    static void showError(const QString& message);
};

}  // namespace nivora
