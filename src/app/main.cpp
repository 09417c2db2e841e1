#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nivora"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Nivora"));
    window.show();
    return QApplication::exec();
}
