#pragma once

#include <QWidget>

#include <functional>

namespace nivora {

class AppScope;
class StudentLedgerTab;

// A student's fee ledger as a full page over the whole window, navigation included: a bar with
// "Restore" and the student's name over the statement. Escape or "Restore" closes it. While it
// is open, closing the program's window asks first.
class MaximizedLedger : public QWidget {
    Q_OBJECT

public:
    MaximizedLedger(AppScope& scope, qint64 studentId, const QString& fullName,
                    QWidget* parent = nullptr);
    ~MaximizedLedger() override;

    StudentLedgerTab* ledger() const { return m_ledger; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void close();

    StudentLedgerTab* m_ledger;
};

// Opens the student's ledger as a full page over `context` and returns it; `onClosed` runs once
// it is closed.
MaximizedLedger* openMaximizedLedger(QWidget* context, AppScope& scope, qint64 studentId,
                                     const QString& fullName, std::function<void()> onClosed = {});

}  // namespace nivora
