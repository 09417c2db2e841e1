/*
 * Shows a student's ledger tab as a full page: a bar with Restore and the title, a divider, then
 * the StudentLedgerTab filling the rest. The constructor arms WindowCloseGuard with a callback
 * that runs close(). The guard is disarmed in close() and again in the destructor. close() hands
 * the page to FullPageRoute to be taken down. openMaximizedLedger creates the page without a
 * parent and pushes it over the whole window.
 */
#include "features/students/presentation/maximized_ledger.h"

#include "core/widgets/divider_line.h"
#include "core/widgets/full_page_route.h"
#include "core/widgets/themed_label.h"
#include "core/window/window_close_guard.h"
#include "features/students/presentation/student_ledger_tab.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace nivora {

MaximizedLedger::MaximizedLedger(AppScope& scope, qint64 studentId, const QString& fullName,
                                 QWidget* parent)
    : QWidget(parent), m_ledger(new StudentLedgerTab(scope, studentId, true)) {
    // While armed, the guard's callback closes this page through the same path as Restore and
    // Escape.
    WindowCloseGuard::arm(this, [this] { close(); });
    // StrongFocus lets the page take keyboard focus, so Escape reaches keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    setWindowTitle(QStringLiteral("Fee ledger: ") + fullName);

    auto* bar = new QWidget;
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(24, 12, 24, 12);
    barRow->setSpacing(16);
    auto* restore = new QPushButton(QStringLiteral("Restore"));
    restore->setObjectName(QStringLiteral("restore"));
    restore->setProperty("accent", true);
    connect(restore, &QPushButton::clicked, this, &MaximizedLedger::close);
    barRow->addWidget(restore);
    auto* title = new ThemedLabel(QStringLiteral("Fee ledger: ") + fullName, TextStyle::subtitle,
                                  ThemeColor::text);
    title->setObjectName(QStringLiteral("ledgerTitle"));
    barRow->addWidget(title, 1);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(24, 0, 24, 20);
    body->addWidget(m_ledger);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    column->addWidget(new DividerLine(Qt::Horizontal));
    column->addLayout(body, 1);
}

MaximizedLedger::~MaximizedLedger() {
    // Disarming here too covers a page deleted without going through close().
    WindowCloseGuard::disarm(this);
}

void MaximizedLedger::keyPressEvent(QKeyEvent* event) {
    // Only a bare Escape closes the page. Escape with any modifier, and every other key, goes on
    // to QWidget's handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MaximizedLedger::close() {
    // The page is deleted later; the window closes without asking from now on.
    WindowCloseGuard::disarm(this);
    // Disarming comes first, so the guard no longer points at a page that FullPageRoute is about
    // to remove.
    FullPageRoute::close(this);
}

MaximizedLedger* openMaximizedLedger(QWidget* context, AppScope& scope, qint64 studentId,
                                     const QString& fullName, std::function<void()> onClosed) {
    // Created without a parent; FullPageRoute places it over the window, and onClosed is passed
    // along for it to run once the page closes.
    auto* page = new MaximizedLedger(scope, studentId, fullName);
    // A page without the program's navigation: nothing can be chosen behind it.
    FullPageRoute::push(context, page, std::move(onClosed), FullPageRoute::Over::window);
    return page;
}

}  // namespace nivora
