/*
 * Builds the settings page, with a title, a save-failure bar and a tab view whose tabs each hold a
 * scrolling column of cards, and puts it at the bottom of a PageStack. The cards that change app
 * settings share one SettingSaver, whose failed and saved signals show and hide the bar. openSetup
 * pushes the setup wizard over the page, and when that page leaves, the providers the wizard may
 * have written are invalidated so their readers load again.
 */
#include "features/settings/presentation/settings_screen.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/link_button.h"
#include "core/widgets/page_stack.h"
#include "core/widgets/tab_view.h"
#include "core/widgets/themed_label.h"
#include "features/expenses/presentation/expense_categories_card.h"
#include "features/expenses/presentation/recurring_expenses_card.h"
#include "features/families/presentation/sibling_rule_card.h"
#include "features/settings/data/setting_saver.h"
#include "features/settings/presentation/about_card.h"
#include "features/settings/presentation/approvers_card.h"
#include "features/settings/presentation/archive_card.h"
#include "features/settings/presentation/backup_card.h"
#include "features/settings/presentation/challan_layout_card.h"
#include "features/settings/presentation/challan_paper_card.h"
#include "features/settings/presentation/school_setup_card.h"
#include "features/settings/presentation/sessions_card.h"
#include "features/setup/data/setup_providers.h"
#include "features/setup/presentation/setup_screen.h"
#include "features/setup/presentation/terms_step.h"

#include <QFrame>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace nivora {

SettingsScreen::SettingsScreen(AppScope& scope, QWidget* parent)
    : QWidget(parent),
      m_scope(scope),
      m_saver(new SettingSaver(scope.core().appSettingsProvider, this)) {
    // buildPage also fills the card and tab members that the accessors return.
    m_stack = new PageStack(buildPage());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
}

QWidget* SettingsScreen::buildPage() {
    CoreProviders& core = m_scope.core();
    m_schoolSetup = new SchoolSetupCard(core);
    m_sessions = new SessionsCard(core);
    m_paper = new ChallanPaperCard(*m_saver);
    m_layout = new ChallanLayoutCard(*m_saver);
    m_approvers = new ApproversCard(core);
    m_backup = new BackupCard(core, *m_saver);
    m_archive = new ArchiveCard(core, m_scope.fees());
    // The School Setup card's "Open setup" button leads here to push the wizard.
    connect(m_schoolSetup, &SchoolSetupCard::openSetupRequested, this, &SettingsScreen::openSetup);

    m_tabs = new TabView;
    // Cards are made without a parent; adding them to a tab's layout gives them one.
    m_tabs->addTab(QStringLiteral("School"), tab({m_schoolSetup, m_sessions}));
    // The terms editor shares m_termTexts with the screen, so its text boxes live as long as the
    // page does.
    m_terms = new TermsStep(core, m_scope.setup(), m_termTexts);
    m_tabs->addTab(QStringLiteral("Terms"), tab({m_terms}));
    m_siblingRule = new SiblingRuleCard(m_scope.families());
    m_tabs->addTab(QStringLiteral("Fees & printing"), tab({m_siblingRule, m_paper, m_layout}));
    // The expense cards are not kept in members and have no accessors.
    m_tabs->addTab(QStringLiteral("Expenses"),
                   tab({new ExpenseCategoriesCard(m_scope), new RecurringExpensesCard(m_scope)}));
    m_tabs->addTab(QStringLiteral("Data"), tab({m_approvers, m_backup, m_archive}));
    m_tabs->addTab(QStringLiteral("About"), tab({new AboutCard}));

    m_saveFailure = new InfoBar(InfoBarSeverity::error, QStringLiteral("Not saved"));
    m_saveFailure->setClosable(true);
    m_saveFailure->setLongLayout(true);
    m_saveFailure->hide();
    // A failed save shows the saver's sentence, and the next successful save hides it again.
    connect(m_saver, &SettingSaver::failed, this, [this](const QString& sentence) {
        m_saveFailure->show(InfoBarSeverity::error, QStringLiteral("Not saved"), sentence);
    });
    connect(m_saver, &SettingSaver::saved, m_saveFailure, &QWidget::hide);

    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(32, 28, 32, 0);
    column->setSpacing(0);
    auto* title = new ThemedLabel(QStringLiteral("Settings"), TextStyle::title);
    title->setObjectName(QStringLiteral("pageTitle"));
    column->addWidget(title);
    column->addSpacing(12);
    column->addWidget(m_saveFailure);
    // Stretch 1 gives the tabs all the height left below the title and bar.
    column->addWidget(m_tabs, 1);
    return page;
}

// Stacks the cards top to bottom with a trailing stretch, so a short tab keeps its cards at the
// top. The scroll area sizes the content to its width and scrolls only vertically.
QWidget* SettingsScreen::tab(const QList<QWidget*>& cards) {
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 16, 0, 28);
    column->setSpacing(12);
    for (QWidget* card : cards) {
        column->addWidget(card);
    }
    column->addStretch(1);
    auto* area = new QScrollArea;
    area->setWidget(content);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Leaving both backgrounds unfilled lets the page background show through.
    area->viewport()->setAutoFillBackground(false);
    return area;
}

// Builds a page with a "Back to Settings" link above a SetupScreen and pushes it onto the stack.
void SettingsScreen::openSetup() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* back = new LinkButton(QStringLiteral("Back to Settings"));
    auto* bar = new QVBoxLayout;
    bar->setContentsMargins(32, 12, 32, 0);
    bar->addWidget(back, 0, Qt::AlignLeft);
    column->addLayout(bar);
    // Guarded pointer, so a queued pop after the stack is gone does nothing.
    QPointer<PageStack> stack = m_stack;
    // The wizard calls this once its last step is stored; the page goes once that call ends.
    auto close = [stack] {
        // Popping at once would destroy the wizard inside its own call; the queued call runs from
        // the event loop after it returns.
        QMetaObject::invokeMethod(
            stack,
            [stack] {
                if (stack) {
                    stack->pop();
                }
            },
            Qt::QueuedConnection);
    };
    column->addWidget(new SetupScreen(m_scope, close), 1);
    connect(back, &QAbstractButton::clicked, m_stack, &PageStack::pop);

    CoreProviders& core = m_scope.core();
    SetupProviders& setup = m_scope.setup();
    // The function given to push invalidates the providers the wizard writes, so the Back link and
    // the wizard's own close both lead to fresh reads. core and setup are captured by reference
    // from m_scope.
    m_stack->push(page, [&core, &setup] {
        // Whatever the wizard stored is read again by this page, a later wizard and every list
        // of sessions and classes.
        core.appSettingsProvider.invalidate();
        setup.setupControllerProvider.invalidate();
        core.sessionListProvider.invalidate();
        core.classListProvider.invalidate();
    });
}

}  // namespace nivora
