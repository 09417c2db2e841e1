#pragma once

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

    qint64 challanId() const { return m_challanId; }
    const QString& challanNo() const { return m_challanNo; }

private:
    AppScope& m_scope;
    qint64 m_challanId;
    QString m_challanNo;
};

}  // namespace nivora
