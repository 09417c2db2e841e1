#include "core/window/window_close_guard.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace nivora {

namespace {

int& armCounter() {
    static int count = 0;
    return count;
}

}  // namespace

WindowCloseGuard::WindowCloseGuard(QWidget* window, std::function<void()> closeTopPage)
    : QObject(window), m_window(window), m_closeTopPage(std::move(closeTopPage)) {
    window->installEventFilter(this);
}

WindowCloseGuard::~WindowCloseGuard() {
    if (m_window) {
        m_window->removeEventFilter(this);
    }
}

void WindowCloseGuard::arm() { ++armCounter(); }

void WindowCloseGuard::disarm() {
    if (armCounter() > 0) {
        --armCounter();
    }
}

int WindowCloseGuard::armCount() { return armCounter(); }

WindowCloseGuard::Answer WindowCloseGuard::askWithDialog(QWidget* parent) {
    QMessageBox box(parent);
    box.setWindowTitle(QStringLiteral("Close the preview, or Nivora?"));
    box.setText(QStringLiteral("Close the preview, or Nivora?"));
    box.setInformativeText(QStringLiteral(
        "You are looking at a print preview. Closing the window closes the whole program."));
    box.setIcon(QMessageBox::Question);
    QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    QPushButton* exit = box.addButton(QStringLiteral("Exit Nivora"), QMessageBox::DestructiveRole);
    QPushButton* preview = box.addButton(QStringLiteral("Close preview"), QMessageBox::AcceptRole);
    preview->setProperty("accent", true);
    box.setDefaultButton(preview);
    box.setEscapeButton(cancel);
    box.setMaximumWidth(420);
    box.exec();
    if (box.clickedButton() == exit) {
        return Answer::exitProgram;
    }
    if (box.clickedButton() == preview) {
        return Answer::closePreview;
    }
    return Answer::none;
}

bool WindowCloseGuard::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window || event->type() != QEvent::Close || !isArmed()) {
        return QObject::eventFilter(watched, event);
    }
    const Answer answer = m_ask(m_window);
    switch (answer) {
        case Answer::exitProgram:
            return QObject::eventFilter(watched, event);  // let the window close
        case Answer::closePreview:
            if (m_closeTopPage) {
                m_closeTopPage();
            }
            break;
        case Answer::none:
            break;
    }
    event->ignore();
    return true;
}

}  // namespace nivora
