/*
 * Shows the active approvers as a list of lines or, when there are none, only the first-owner
 * button, and opens ApproverChangeDialog for every change. reload() reads the active approvers,
 * picks the subtitle and which parts show, and rebuilds each line. A line holds the role pill, a
 * lock pill while a lock lasts, and links to rename, reset the PIN or remove. reload() runs at
 * construction, whenever the approvers provider changes, and after a dialog is accepted; an
 * accepted dialog also puts its sentence in the notice bar.
 */
#include "features/settings/presentation/approvers_card.h"

#include "core/core_providers.h"
#include "core/fmt.h"
#include "core/security/approvers.h"
#include "core/widgets/glyph_painter.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/line_list.h"
#include "core/widgets/link_button.h"
#include "core/widgets/status_pill.h"
#include "core/widgets/themed_label.h"
#include "features/settings/data/failure_sentence.h"
#include "features/settings/presentation/approver_change_dialog.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace nivora {

namespace {

// This subtitle shows while nobody is on the list, and listSubtitle replaces it once anyone is.
const QString nobodySubtitle = QStringLiteral(
    "Voiding a receipt needs the PIN of someone allowed to approve it. Set up the owner first; "
    "the owner can then add others.");
const QString listSubtitle = QStringLiteral(
    "Each person approves a void with their own PIN, so every void names who approved it. "
    "Five wrong PINs lock that person for 5 minutes.");

// The width is fixed so that role pills line up from row to row whatever their label.
constexpr int rolePillWidth = 100;

}  // namespace

ApproversCard::ApproversCard(CoreProviders& core, QWidget* parent)
    : SectionCard(QStringLiteral("People who can void"), nobodySubtitle, parent),
      m_core(core),
      m_notice(new InfoBar(InfoBarSeverity::success, QStringLiteral("Done"))),
      m_firstOwner(new QPushButton(QStringLiteral("Set up the owner"))),
      m_lines(new LineList(6)),
      m_listButtons(new QWidget),
      m_add(new QPushButton(GlyphPainter::themedIcon(GlyphPainter::Glyph::plus),
                            QStringLiteral("Add a person"))),
      m_ownPin(new QPushButton(QStringLiteral("Change my PIN"))) {
    // The notice bar stays hidden until a read fails or a change is done, and it can then be
    // closed.
    m_notice->setClosable(true);
    m_notice->setLongLayout(true);
    m_notice->hide();
    m_firstOwner->setProperty("accent", true);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(m_add);
    buttons->addWidget(m_ownPin);
    buttons->addStretch(1);
    auto* listColumn = new QVBoxLayout(m_listButtons);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(8);
    listColumn->addLayout(buttons);
    auto* caption = new ThemedLabel(QStringLiteral("Someone who forgets their PIN has it reset "
                                                   "by an owner. If every owner forgets, "
                                                   "contact support."),
                                    TextStyle::caption, ThemeColor::textSecondary);
    caption->setWordWrap(true);
    listColumn->addWidget(caption);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(m_notice);
    column->addWidget(m_firstOwner, 0, Qt::AlignLeft);
    column->addWidget(m_lines);
    column->addWidget(m_listButtons);
    setChild(body);

    connect(m_firstOwner, &QPushButton::clicked, this,
            [this] { open(ApproverChange::firstOwner); });
    connect(m_add, &QPushButton::clicked, this, [this] { open(ApproverChange::add); });
    connect(m_ownPin, &QPushButton::clicked, this, [this] { open(ApproverChange::ownPin); });
    connect(&core.approversProvider, &ProviderBase::changed, this, &ApproversCard::reload);
    reload();
}

void ApproversCard::reload() {
    QList<Approver> people;
    try {
        // A failed read leaves people empty, so the card falls back to its nobody layout under the
        // error notice.
        people = m_core.approversProvider.read()->active();
    } catch (const std::exception& error) {
        m_notice->show(InfoBarSeverity::error, QStringLiteral("Could not read who can approve"),
                       failureSentence(error, QStringLiteral("Could not read the list: ")));
    }
    const bool nobody = people.isEmpty();
    setSubtitle(nobody ? nobodySubtitle : listSubtitle);
    m_firstOwner->setVisible(nobody);
    m_lines->setVisible(!nobody);
    m_listButtons->setVisible(!nobody);
    QList<QWidget*> lines;
    // One time is taken for all lines, so every lock is judged against the same moment.
    const QDateTime now = m_core.clock().now();
    for (const Approver& person : people) {
        lines.append(line(person, now));
    }
    m_lines->setLines(lines);
}

QWidget* ApproversCard::line(const Approver& person, const QDateTime& now) {
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("approver"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* name = new ThemedLabel(person.name(), TextStyle::body, ThemeColor::text);
    name->setMinimumWidth(40);
    row->addWidget(name, 1);
    // Only a lock still running at now gets a pill, which shows the time the lock ends.
    if (person.lockedAt(now)) {
        row->addWidget(new StatusPill(
            QStringLiteral("Locked until ") + Fmt::time(person.lockedUntil()->time()),
            PillTone::danger));
        row->addSpacing(8);
    }
    auto* role = new StatusPill(person.role().label(),
                                person.isOwner() ? PillTone::info : PillTone::neutral);
    role->setFixedWidth(rolePillWidth);
    row->addWidget(role);
    const std::pair<QString, ApproverChange> actions[] = {
        {QStringLiteral("Rename"), ApproverChange::rename},
        {QStringLiteral("Reset PIN"), ApproverChange::resetPin},
        {QStringLiteral("Remove"), ApproverChange::remove},
    };
    for (const auto& [text, change] : actions) {
        auto* link = new LinkButton(text);
        // Each link captures its own copy of the approver, so the dialog it opens targets the
        // person shown on that line.
        connect(link, &QAbstractButton::clicked, this,
                [this, change, person] { open(change, person); });
        row->addSpacing(12);
        row->addWidget(link);
    }
    return line;
}

void ApproversCard::open(ApproverChange change, std::optional<Approver> target) {
    ApproverChangeDialog dialog(m_core, change, std::move(target), this);
    // exec() runs a nested event loop in which the card may be destroyed. The QPointer then turns
    // null, and nothing below touches this.
    QPointer<ApproversCard> self(this);
    if (dialog.exec() != QDialog::Accepted || !self) {
        return;
    }
    // The list is reloaded here as well as by the provider signal, so it is current when the
    // notice appears.
    reload();
    m_notice->show(InfoBarSeverity::success, QStringLiteral("Done"), dialog.sentence());
}

}  // namespace nivora
