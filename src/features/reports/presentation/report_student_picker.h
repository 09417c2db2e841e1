#pragma once

#include "features/reports/data/reports_page_model.h"

#include <QLineEdit>

#include <optional>

class QCompleter;
class QStandardItemModel;

namespace nivora {

// The reports page's student box: typing offers the students whose label (name, GR number and
// class) contains the text, and choosing one picks that student; emptying the box clears the
// choice. While it is not being typed in, the box shows the chosen student's label.
class ReportStudentPicker : public QLineEdit {
    Q_OBJECT

public:
    explicit ReportStudentPicker(QWidget* parent = nullptr);

    void setChoices(const QList<ReportsPageModel::StudentChoice>& choices);
    // Shows `label` unless the user is typing in the box.
    void showChosen(const QString& label);
    QCompleter* suggestions() const { return m_completer; }

Q_SIGNALS:
    // A student was chosen from the suggestions, or the box was emptied (nothing).
    void chosen(std::optional<qint64> studentId);

private:
    QStandardItemModel* m_choices;
    QCompleter* m_completer;
    bool m_showing = false;
};

}  // namespace nivora
