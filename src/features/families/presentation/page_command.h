#pragma once

#include <QPushButton>
#include <QString>

namespace nivora {

// A command button of a page or pane, named for the tests that press it, filled when it is
// the main action; pressing it runs `action` on `receiver`.
template <typename Receiver>
QPushButton* pageCommand(const QString& text, const char* name, Receiver* receiver,
                         void (Receiver::*action)(), bool accent = false) {
    auto* button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(name));
    if (accent) {
        button->setProperty("accent", true);
    }
    QObject::connect(button, &QPushButton::clicked, receiver, action);
    return button;
}

}  // namespace nivora
