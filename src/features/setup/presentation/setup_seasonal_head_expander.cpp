/*
 * Shows one seasonal fee head as an expander: its name and month summary in the header, and when
 * opened one row per class with the months that class is charged in. refresh() rebuilds the rows
 * only when the class list differs from the one last shown. On every call it rewrites each row's
 * months button, "own months" label and session label from the providers. It reruns when the class
 * list, the session list or this head's class-months provider changes, and also from follow() and
 * setShowsSessions(). Each row's button opens the class months dialog, which makes its edits
 * through the shared ClassMonthsEditor.
 */
#include "features/setup/presentation/setup_seasonal_head_expander.h"

#include "core/core_providers.h"
#include "core/widgets/link_button.h"
#include "core/widgets/themed_label.h"
#include "features/setup/data/setup_providers.h"
#include "features/setup/domain/months_summary.h"
#include "features/setup/presentation/setup_class_months_dialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <exception>

namespace nivora {

// The head must carry an id, since *head.id is read below. The card creates expanders only for
// heads that have one.
SetupSeasonalHeadExpander::SetupSeasonalHeadExpander(const FeeHead& head, CoreProviders& core,
                                                     SetupProviders& setup,
                                                     ClassMonthsEditor& editor, QWidget* parent)
    : Expander(QString(), parent),
      m_head(head),
      m_core(core),
      m_setup(setup),
      m_editor(editor),
      m_name(new ThemedLabel),
      m_summary(new ThemedLabel(QString(), TextStyle::caption)),
      m_lines(new QWidget),
      m_noClasses(new ThemedLabel(QStringLiteral("No classes yet."), TextStyle::caption)) {
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(12);
    headerRow->addWidget(m_name);
    headerRow->addWidget(m_summary);
    headerRow->addStretch(1);
    setHeader(header);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(m_noClasses);
    column->addWidget(m_lines);
    // The rows' layout belongs to m_lines, and refresh() reaches it through m_lines->layout() to
    // add each class's row.
    auto* lines = new QVBoxLayout(m_lines);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    setContent(content);

    connect(&m_core.classListProvider, &ProviderBase::changed, this,
            &SetupSeasonalHeadExpander::refresh);
    connect(&m_core.sessionListProvider, &ProviderBase::changed, this,
            &SetupSeasonalHeadExpander::refresh);
    // Tied to the provider for this head's id, so a change to any class's own months redraws the
    // rows.
    connect(&m_setup.feeHeadClassMonthsProvider(*head.id), &ProviderBase::changed, this,
            &SetupSeasonalHeadExpander::refresh);
    // follow() fills the header and runs the first refresh(), so the rows exist as soon as the
    // expander is built.
    follow(head);
}

void SetupSeasonalHeadExpander::follow(const FeeHead& head) {
    m_head = head;
    m_name->setText(head.name);
    m_summary->setText(monthsSummary(head.activeMonths));
    // A head with no active months gets its summary in the accent colour; any other head gets
    // secondary text.
    m_summary->setColor(head.activeMonths.empty() ? ThemeColor::accent : ThemeColor::textSecondary);
    refresh();
}

void SetupSeasonalHeadExpander::setShowsSessions(bool shows) {
    // Only a real change refreshes, so the card can pass the same setting again at no cost.
    if (shows != m_showsSessions) {
        m_showsSessions = shows;
        refresh();
    }
}

QString SetupSeasonalHeadExpander::sessionOf(const SchoolClass& schoolClass) const {
    // A class whose session id has no label, for example because the session list could not be
    // read, gets an empty string.
    return m_showsSessions ? m_sessionLabels.value(schoolClass.sessionId) : QString();
}

QString SetupSeasonalHeadExpander::shownSession(qint64 classId) const {
    // Empty when the class has no row or its session label is hidden.
    return m_byClass.contains(classId) && !m_byClass.value(classId).session->isHidden()
               ? m_byClass.value(classId).session->text()
               : QString();
}

LinkButton* SetupSeasonalHeadExpander::monthsButton(qint64 classId) const {
    return m_byClass.contains(classId) ? m_byClass.value(classId).button : nullptr;
}

bool SetupSeasonalHeadExpander::showsOwnMonths(qint64 classId) const {
    return m_byClass.contains(classId) && !m_byClass.value(classId).own->isHidden();
}

void SetupSeasonalHeadExpander::refresh() {
    // Lists that cannot be read count as empty, as lists still loading would.
    QList<SchoolClass> classes;
    MonthMap own;
    // A throw from the class list leaves both lists empty. A throw from the months read keeps the
    // classes and clears own, so every row falls back to the head's months.
    try {
        classes = m_core.classListProvider.read();
        own = m_setup.feeHeadClassMonthsProvider(*m_head.id).read();
    } catch (const std::exception&) {
        own.clear();
    }
    m_sessionLabels.clear();
    if (m_showsSessions) {
        try {
            for (const Session& session : m_core.sessionListProvider.read()) {
                m_sessionLabels.insert(*session.id, session.label());
            }
        } catch (const std::exception&) {
            m_sessionLabels.clear();
        }
    }

    // Comparing whole lists keeps the existing widgets when only months or sessions change.
    // Editing one class's months therefore only rewrites texts in the loops below.
    if (classes != m_classes) {
        // Lines go later: this may run while a line's own dialog is on its way out.
        for (const Line& line : std::as_const(m_byClass)) {
            line.widget->hide();
            line.widget->deleteLater();
        }
        // The map is emptied only after every old row has been hidden and queued for deletion.
        m_byClass.clear();
        m_classes = classes;
        for (const SchoolClass& schoolClass : classes) {
            // Fields in struct order: row widget, months button, "own months" label, session
            // label.
            Line line{new QWidget, new LinkButton,
                      new ThemedLabel(QStringLiteral("own months"), TextStyle::caption,
                                      ThemeColor::accent),
                      new ThemedLabel(QString(), TextStyle::caption, ThemeColor::textSecondary)};
            auto* row = new QHBoxLayout(line.widget);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(0);
            auto* label = new ThemedLabel(schoolClass.label());
            label->setFixedWidth(150);
            line.button->setTextStyle(TextStyle::caption);
            line.button->setMaximumWidth(260);
            line.button->setAccessibleName(schoolClass.label());
            line.session->setFixedWidth(150);
            row->addWidget(label);
            row->addWidget(line.session);
            row->addWidget(line.button);
            row->addSpacing(6);
            row->addWidget(line.own);
            row->addStretch(1);
            // The class is captured by value, so the dialog gets the class as it was when the row
            // was built; a later change to the list rebuilds the row.
            connect(line.button, &LinkButton::clicked, this,
                    [this, schoolClass] { openClass(schoolClass); });
            m_lines->layout()->addWidget(line.widget);
            // Keyed by class id. A repeated id keeps only the later row in the map, while both
            // rows stay in the layout.
            m_byClass.insert(*schoolClass.id, line);
        }
    }
    m_noClasses->setVisible(classes.isEmpty());
    // A class with an entry in own shows its own set and the "own months" label. Any other class
    // shows the head's active months. Example: the head runs April to September and own maps class
    // 7 to June to September, so class 7's button summarises June to September with "own months",
    // and the rest show April to September.
    for (auto line = m_byClass.cbegin(); line != m_byClass.cend(); ++line) {
        const auto classOwn = own.constFind(line.key());
        const bool hasOwn = classOwn != own.cend();
        line->button->setText(monthsSummary(hasOwn ? *classOwn : m_head.activeMonths));
        line->own->setVisible(hasOwn);
    }
    // Runs on every refresh, not just on a rebuild, because the session labels and the setting can
    // change while the class list stays the same.
    for (const SchoolClass& schoolClass : std::as_const(m_classes)) {
        const Line& line = m_byClass[*schoolClass.id];
        const QString session = sessionOf(schoolClass);
        line.session->setText(session);
        line.session->setToolTip(session);
        line.session->setVisible(m_showsSessions);
        // Adds ", " and the session label when one is shown, so a screen reader can tell apart two
        // classes of one name in different wings.
        line.button->setAccessibleName(
            schoolClass.label() + (session.isEmpty() ? QString() : QStringLiteral(", ") + session));
    }
}

void SetupSeasonalHeadExpander::openClass(const SchoolClass& schoolClass) {
    // An empty optional tells the dialog that the class has no months of its own. A failed read is
    // treated the same way.
    std::optional<MonthSet> own;
    try {
        const MonthMap months = m_setup.feeHeadClassMonthsProvider(*m_head.id).read();
        if (months.contains(*schoolClass.id)) {
            own = months.value(*schoolClass.id);
        }
    } catch (const std::exception&) {
        own.reset();
    }
    // exec() runs a nested event loop, so provider signals can call refresh() while the dialog is
    // open. That is why refresh() deletes rows later rather than at once.
    SetupClassMonthsDialog dialog(m_head, schoolClass, own, m_editor, sessionOf(schoolClass), this);
    dialog.exec();
}

}  // namespace nivora
