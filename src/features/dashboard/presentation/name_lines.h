#pragma once

#include <QWidget>

namespace nivora {

class ThemedLabel;

// A person's name over a smaller line in the secondary colour, both cut with an ellipsis: the
// first cell of the dashboard's lists of students.
class NameLines : public QWidget {
    Q_OBJECT

public:
    NameLines(const QString& name, const QString& detail, QWidget* parent = nullptr);

    ThemedLabel* nameLabel() const { return m_name; }
    ThemedLabel* detailLabel() const { return m_detail; }

private:
    ThemedLabel* m_name;
    ThemedLabel* m_detail;
};

}  // namespace nivora
