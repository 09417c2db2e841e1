#pragma once

#include <QWidget>

namespace nivora {

// A page whose screen is still to come: its title and one line saying what it will hold.
class PlaceholderPage : public QWidget {
    Q_OBJECT

public:
    PlaceholderPage(const QString& title, const QString& description, QWidget* parent = nullptr);
};

}  // namespace nivora
