#pragma once

#include "core/widgets/content_dialog.h"

#include <QDate>
#include <QString>

#include <optional>

namespace nivora {

class MonthBox;

// Asks for one month before a family document is printed: "Month" over a month picker,
// "Print" (always enabled) and "Cancel".
class MonthDialog : public ContentDialog {
    Q_OBJECT

public:
    MonthDialog(const QString& title, const QDate& start, QWidget* parent = nullptr);

    // The first day of the month chosen.
    QDate month() const;
    MonthBox* monthBox() const { return m_box; }

private:
    MonthBox* m_box;
};

// Shows the month dialog over `context`, starting at the month of `start`: the first day of
// the month chosen, or nothing when it was cancelled.
std::optional<QDate> pickMonth(QWidget* context, const QDate& start, const QString& title);

}  // namespace nivora
