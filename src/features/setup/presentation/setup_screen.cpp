/*
 * Lays out the setup wizard (the step rail, the title and subtitle, a scrolling column of step
 * bodies, and a footer) and drives all of them from the SetupController. Every change in the
 * controller calls follow. follow updates the rail, the header, the current step's body and the
 * footer. Only when the step number changed does it swap the visible body, scroll back to the top
 * and move the keyboard focus. Bodies are made on first use and kept in m_made, so a step's
 * widgets stay as they were after leaving it. The rail, Back, the main button and Enter all act
 * through the controller, and a successful finish calls onDone.
 */
#include "features/setup/presentation/setup_screen.h"

#include "app/app_scope.h"
#include "core/theme/app_theme.h"
#include "core/widgets/themed_label.h"
#include "features/setup/data/setup_controller.h"
#include "features/setup/data/setup_providers.h"
#include "features/setup/domain/setup_state.h"
#include "features/setup/domain/setup_steps.h"
#include "features/setup/presentation/setup_footer.h"
#include "features/setup/presentation/setup_step_body.h"
#include "features/setup/presentation/setup_step_rail.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace nivora {

namespace {

// The widest the step bodies grow, so lines stay readable on a wide screen.
constexpr int bodyWidth = 860;

}  // namespace

SetupScreen::SetupScreen(AppScope& scope, std::function<void()> onDone, QWidget* parent)
    : QWidget(parent),
      m_scope(scope),
      m_controller(scope.setup().setupControllerProvider),
      m_onDone(std::move(onDone)),
      m_rail(new SetupStepRail),
      m_title(new ThemedLabel(QString(), TextStyle::title)),
      m_subtitle(new ThemedLabel(QString(), TextStyle::body, ThemeColor::textSecondary)),
      m_scroll(new QScrollArea),
      m_bodies(new QVBoxLayout),
      m_footer(new SetupFooter) {
    // Built again from the database each time the wizard opens, so that values changed
    // elsewhere since (the logo, the settings, the sessions) are the ones shown and written.
    m_controller.invalidate();
    m_controller.hydrateFromDatabase();

    auto* content = new QWidget;
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(32, 8, 32, 24);
    contentColumn->setSpacing(0);
    m_bodies->setContentsMargins(0, 0, 0, 0);
    auto* bodies = new QWidget;
    bodies->setMaximumWidth(bodyWidth);
    bodies->setLayout(m_bodies);
    contentColumn->addWidget(bodies);
    contentColumn->addStretch(1);
    m_scroll->setWidget(content);
    // The content follows the viewport's width, and with the horizontal bar off, wide bodies are
    // bounded only by bodyWidth.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* header = new QVBoxLayout;
    header->setContentsMargins(32, 24, 32, 16);
    header->setSpacing(2);
    header->addWidget(m_title);
    header->addWidget(m_subtitle);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->addLayout(header);
    right->addWidget(m_scroll, 1);
    right->addWidget(m_footer);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_rail);
    // The divider is painted in this gap.
    row->addSpacing(1);
    row->addLayout(right, 1);

    // follow runs on every change of the controller, whether it comes from typing or from a change
    // of step.
    connect(&m_controller, &ProviderBase::changed, this, &SetupScreen::follow);
    connect(m_rail, &SetupStepRail::stepChosen, this,
            [this](int step) { m_controller.goTo(step); });
    connect(m_footer, &SetupFooter::backClicked, this, [this] { m_controller.back(); });
    connect(m_footer, &SetupFooter::mainClicked, this, &SetupScreen::runMainAction);
    // m_shownStep starts at -1, so this first follow always shows a body and sets the focus.
    follow();
}

SetupScreen::~SetupScreen() = default;

SetupStepBody* SetupScreen::body(int step) {
    // operator[] adds a null entry for a step not seen before, and the assignment through this
    // reference stores the new body in the map.
    SetupStepBody*& made = m_made[step];
    if (made == nullptr) {
        made = SetupStepBody::create(step, m_scope, m_texts);
        // The body is hidden until follow chooses to show it, so adding it to the column never
        // shows two steps at once.
        made->hide();
        m_bodies->addWidget(made);
    }
    return made;
}

SetupStepBody* SetupScreen::currentBody() const {
    // Before the first follow, m_shownStep is -1, so this returns null; follow checks for that.
    return m_made.value(m_shownStep);
}

void SetupScreen::follow() {
    const SetupState& state = m_controller.state();
    m_rail->follow(state.step);
    m_title->setText(SetupSteps::title(state.step));
    m_subtitle->setText(SetupSteps::subtitle(state.step));
    SetupStepBody* shown = body(state.step);
    // The body follows the state before the step check, so its fields update on every change, not
    // only when the step changes.
    shown->follow(state);
    m_footer->follow(state);
    // When the step is the same, the view returns here, so typing does not steal the focus or
    // reset the scroll.
    if (state.step == m_shownStep) {
        return;
    }
    if (SetupStepBody* previous = currentBody()) {
        previous->hide();
    }
    m_shownStep = state.step;
    shown->show();
    m_scroll->verticalScrollBar()->setValue(0);
    focusFirstField(shown);
}

void SetupScreen::focusFirstField(QWidget* body) {
    // The first text box of the new step takes the keyboard, else its first control; a step
    // with neither leaves it on the main button.
    QWidget* firstControl = nullptr;
    // The walk goes round the focus chain from the body back to the body. Widgets outside it,
    // hidden, disabled or not reachable with Tab are skipped.
    for (QWidget* widget = body->nextInFocusChain(); widget != body;
         widget = widget->nextInFocusChain()) {
        if (!body->isAncestorOf(widget) || !widget->isVisibleTo(body) || !widget->isEnabled() ||
            (widget->focusPolicy() & Qt::TabFocus) == 0) {
            continue;
        }
        if (qobject_cast<QLineEdit*>(widget) != nullptr ||
            qobject_cast<QPlainTextEdit*>(widget) != nullptr) {
            widget->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (firstControl == nullptr) {
            firstControl = widget;
        }
    }
    QWidget* target = firstControl != nullptr ? firstControl : m_footer->mainButton();
    target->setFocus(Qt::OtherFocusReason);
}

void SetupScreen::runMainAction() {
    // While the controller is busy or the main button is disabled, nothing happens. This guard is
    // what stops Enter, which does not go through the button.
    if (m_controller.state().busy || !m_footer->mainButton()->isEnabled()) {
        return;
    }
    if (m_controller.state().step != SetupState::lastStep) {
        m_controller.next();
        return;
    }
    // onDone runs only when finish reports success and a callback was given. A screen made without
    // a callback stays open after finishing.
    if (m_controller.finish() && m_onDone) {
        m_onDone();
    }
}

void SetupScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(AppTheme::current().colors().divider);
    // The rail's geometry().right() is its last pixel, so adding 1 draws the line in the one-pixel
    // gap left after the rail.
    const int x = m_rail->geometry().right() + 1;
    painter.drawLine(x, 0, x, height());
}

void SetupScreen::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // The key is accepted even when it repeats, so holding Enter neither runs Next again and
        // again nor passes the key to the parent.
        event->accept();
        if (!event->isAutoRepeat()) {
            runMainAction();
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace nivora
