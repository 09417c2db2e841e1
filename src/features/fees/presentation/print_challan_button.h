#pragma once

#include "core/widgets/cell_run.h"

#include <QToolButton>

namespace nivora {

class AppScope;

// The small printer button of a challan's row: it opens the challan's print preview as a full
// page over the screen it is on.
class PrintChallanButton : public QToolButton {
    Q_OBJECT

public:
    PrintChallanButton(AppScope& scope, qint64 challanId, const QString& challanNo,
                       QWidget* parent = nullptr);

    // The same button drawn in a data grid's cell (a challan's row, a ledger's month): the
    // printer `icon` and, as on the button, no tooltip; it opens the preview over `opener`.
    static CellRun inCell(QWidget* opener, AppScope& scope, const QIcon& icon, qint64 challanId,
                          const QString& challanNo);

    qint64 challanId() const { return m_challanId; }
    const QString& challanNo() const { return m_challanNo; }

private:
    AppScope& m_scope;
    qint64 m_challanId;
    QString m_challanNo;
};

}  // namespace nivora
