#pragma once

#include "features/dashboard/domain/defaulter_row.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace nivora {

class EmptyState;

// The students owing most on past-due challans, one line each: name and class, how long
// overdue, how many challans, and the amount.
class DefaulterList : public QWidget {
    Q_OBJECT

public:
    explicit DefaulterList(QWidget* parent = nullptr);

    void setRows(QList<DefaulterRow> rows);
    const QList<DefaulterRow>& rows() const { return m_rows; }
    bool isShowingEmpty() const;

    // "90d overdue", shown caution up to 90 days and danger from 91.
    static QString overdueText(int days) { return QStringLiteral("%1d overdue").arg(days); }
    static bool isDanger(int days) { return days >= 91; }
    // "1 challan", "2 challans".
    static QString challansText(int count);

    // The line widgets, in order, for tests.
    QList<QWidget*> lines() const;

private:
    QList<DefaulterRow> m_rows;
    QVBoxLayout* m_column;
    EmptyState* m_empty;
    QWidget* m_list;
    QVBoxLayout* m_lines;
};

}  // namespace nivora
