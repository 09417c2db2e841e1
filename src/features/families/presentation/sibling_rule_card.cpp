/*
 * Edits the school's sibling discount rule through a SiblingRuleForm. The constructor builds a
 * result bar, a load failure bar and a hidden editor, then calls reload whenever the rule provider
 * or the fee head list changes. The first successful reload shows the editor and builds the place
 * lines. Each later reload rebuilds only the fee head boxes, so places and amounts already typed
 * survive. save runs synchronously between setBusy(true) and setBusy(false) and shows the form's
 * result in the bar.
 */
#include "features/families/presentation/sibling_rule_card.h"

#include "core/core_providers.h"
#include "core/utils/app_exception.h"
#include "core/widgets/amount_box.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/progress_ring.h"
#include "core/widgets/themed_label.h"
#include "features/families/data/family_providers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace nivora {

namespace {

// Both the button's first label and the label ProgressRing::setBusy restores after a save come
// from this string, so they always match.
const QString saveText = QStringLiteral("Save sibling discounts");

// A fixed place shows "Rs" before the number, and a percentage shows "%" after it; the typed
// number stays as it is.
void showKind(AmountBox& box, ConcessionKind kind) {
    if (kind == ConcessionKind::fixed) {
        box.setAffixes(QStringLiteral("Rs"), {});
    } else {
        box.setAffixes({}, QStringLiteral("%"));
    }
}

}  // namespace

// Every widget and layout is created here, before the body runs, so the lambdas and reload below
// can use them all.
SiblingRuleCard::SiblingRuleCard(FamilyProviders& families, QWidget* parent)
    : SectionCard(QStringLiteral("Sibling discounts"),
                  QStringLiteral("What each child in a family gets off, by their place in the "
                                 "family's order. The last line covers every child after it. Set "
                                 "from each family with an approver's PIN, where one child can "
                                 "be given more."),
                  parent),
      m_form(families),
      m_message(new InfoBar(InfoBarSeverity::success, QStringLiteral("Sibling discounts"))),
      m_loadFailure(new InfoBar(InfoBarSeverity::error,
                                QStringLiteral("Could not read the sibling discount"))),
      m_editor(new QWidget),
      m_places(new QVBoxLayout),
      m_headFlow(new FlowLayout(nullptr, 16, 6)),
      m_add(new QPushButton(QStringLiteral("Add a place"))),
      m_remove(new QPushButton(QStringLiteral("Remove the last"))),
      m_save(new QPushButton(saveText)) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    // Only one of the bars and the editor under it show at a time, 12 pixels apart.
    column->setSpacing(12);

    m_message->setObjectName(QStringLiteral("ruleMessage"));
    m_message->setLongLayout(true);
    // The close button is connected below to hide, so the result stays up until dismissed or the
    // next save hides it.
    m_message->setClosable(true);
    m_message->hide();
    column->addWidget(m_message);
    m_loadFailure->setObjectName(QStringLiteral("ruleLoadFailure"));
    m_loadFailure->setLongLayout(true);
    m_loadFailure->hide();
    column->addWidget(m_loadFailure);

    auto* editor = new QVBoxLayout(m_editor);
    editor->setContentsMargins(0, 0, 0, 0);
    editor->setSpacing(0);
    m_places->setSpacing(8);
    editor->addLayout(m_places);
    editor->addSpacing(12);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_add->setObjectName(QStringLiteral("addPlace"));
    m_remove->setObjectName(QStringLiteral("removeLastPlace"));
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addStretch(1);
    editor->addLayout(buttons);
    editor->addSpacing(16);
    editor->addWidget(new ThemedLabel(QStringLiteral("Comes off"), TextStyle::bodyStrong));
    editor->addSpacing(6);
    auto* heads = new QWidget;
    // The heads widget owns the flow layout; showHeads fills and empties it in place.
    heads->setLayout(m_headFlow);
    m_headFlow->setContentsMargins(0, 0, 0, 0);
    editor->addWidget(heads);
    editor->addSpacing(16);
    m_save->setObjectName(QStringLiteral("saveRule"));
    m_save->setProperty("accent", true);
    editor->addWidget(m_save, 0, Qt::AlignLeft);
    column->addWidget(m_editor);
    // The editor stays hidden until a load succeeds, so a failed first load shows only the failure
    // bar.
    m_editor->hide();
    setChild(content);

    connect(m_message, &InfoBar::closed, m_message, &QWidget::hide);
    // Adds a place to the form, rebuilds every line, then focuses the amount box of the last line,
    // the place just added.
    connect(m_add, &QPushButton::clicked, this, [this] {
        m_form.addPlace();
        showPlaces();
        m_amounts.last()->setFocus();
    });
    // Rebuilding after a removal also updates "Remove the last", which showPlaces enables only
    // when the form allows another removal.
    connect(m_remove, &QPushButton::clicked, this, [this] {
        m_form.removeLast();
        showPlaces();
    });
    connect(m_save, &QPushButton::clicked, this, &SiblingRuleCard::save);
    // A change in the rule or in the fee heads triggers reload, which keeps typed lines and
    // refreshes only the head boxes.
    connect(&families.siblingRuleProvider, &ProviderBase::changed, this, &SiblingRuleCard::reload);
    connect(&families.core().feeHeadListProvider, &ProviderBase::changed, this,
            &SiblingRuleCard::reload);
    // The first load happens here, so the card starts either with its editor or with the failure
    // bar.
    reload();
}

void SiblingRuleCard::reload() {
    // Read before loading, so a failing first load can be told apart from a failing refresh of a
    // card already shown.
    const bool wasLoaded = m_form.isLoaded();
    try {
        m_form.load();
    } catch (const std::exception& error) {
        // A card already built keeps its lines; one never built says why it is empty.
        if (!wasLoaded) {
            m_loadFailure->setText(AppException::sentenceOf(error));
            m_loadFailure->show();
        }
        return;
    }
    // A success hides any earlier failure, including one from a first load that failed before.
    m_loadFailure->hide();
    m_editor->show();
    // Later loads do not rebuild the place lines, so what was typed is not replaced by the stored
    // rule.
    if (!wasLoaded) {
        showPlaces();
    }
    // The heads are rebuilt on every successful load, because the fee head list may have changed.
    showHeads();
}

void SiblingRuleCard::showPlaces() {
    // Deleting a line also deletes its kind and amount boxes, so the lists of them are cleared
    // with it.
    for (QWidget* line : std::as_const(m_placeLines)) {
        delete line;
    }
    m_placeLines.clear();
    m_kinds.clear();
    m_amounts.clear();
    const QList<SiblingRuleForm::Place>& places = m_form.places();
    for (int index = 0; index < places.size(); ++index) {
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("place"));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        // The label of each place is 150 pixels wide, so the kind boxes of all lines start at the
        // same x.
        auto* label = new ThemedLabel(m_form.placeLabel(index));
        label->setFixedWidth(150);
        row->addWidget(label);

        auto* kind = new QComboBox;
        kind->setObjectName(QStringLiteral("kind"));
        kind->setFixedWidth(170);
        kind->addItem(QStringLiteral("Percentage"), static_cast<int>(ConcessionKind::percent));
        kind->addItem(QStringLiteral("Fixed a month"), static_cast<int>(ConcessionKind::fixed));
        kind->setCurrentIndex(places.at(index).kind == ConcessionKind::fixed ? 1 : 0);
        row->addWidget(kind);
        row->addSpacing(8);

        auto* amount = new AmountBox;
        amount->setObjectName(QStringLiteral("amount"));
        amount->setReading(AmountBox::Reading::rupeesAndPaisa);
        amount->setFixedWidth(120);
        amount->setPlaceholderText(QStringLiteral("0"));
        amount->setText(places.at(index).amount);
        showKind(*amount, places.at(index).kind);
        row->addWidget(amount);
        row->addStretch(1);

        // Each line's handlers capture its index by value, so an edit updates only that place in
        // the form.
        connect(kind, &QComboBox::currentIndexChanged, this, [this, index, kind, amount] {
            // Only the kind changes: the number typed stays, read now as the other kind.
            const ConcessionKind chosen =
                static_cast<ConcessionKind::Value>(kind->currentData().toInt());
            m_form.setKind(index, chosen);
            showKind(*amount, chosen);
        });
        connect(amount, &QLineEdit::textChanged, this,
                [this, index](const QString& text) { m_form.setAmount(index, text); });
        // Enter in any amount box saves, and save ignores it while busy or before the form has
        // loaded.
        connect(amount, &QLineEdit::returnPressed, this, &SiblingRuleCard::save);

        // New lines take the current busy state, so a rebuild during a save cannot enable them.
        kind->setEnabled(!m_busy);
        amount->setEnabled(!m_busy);
        m_places->addWidget(line);
        m_placeLines.append(line);
        m_kinds.append(kind);
        m_amounts.append(amount);
    }
    m_remove->setEnabled(!m_busy && m_form.canRemove());
}

void SiblingRuleCard::showHeads() {
    // takeAt(0) returns null once the layout is empty; each item's widget and the item itself are
    // deleted.
    while (QLayoutItem* item = m_headFlow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_heads.clear();
    for (const FeeHead& head : m_form.activeHeads()) {
        const qint64 headId = head.id.value_or(0);
        auto* box = new QCheckBox(head.name);
        box->setObjectName(QStringLiteral("head"));
        // Each box starts from the form's choice for that head and reports its toggles to the form
        // by head id.
        box->setChecked(m_form.comesOff(headId));
        box->setEnabled(!m_busy);
        connect(box, &QCheckBox::toggled, this,
                [this, headId](bool chosen) { m_form.setComesOff(headId, chosen); });
        m_headFlow->addWidget(box);
        m_heads.append(box);
    }
}

// Disables or enables every editing control together. "Remove the last" stays disabled when the
// form cannot remove, and the save button shows a progress ring and gets saveText back afterwards.
void SiblingRuleCard::setBusy(bool busy) {
    m_busy = busy;
    for (QWidget* control : std::as_const(m_kinds)) {
        control->setEnabled(!busy);
    }
    for (QWidget* control : std::as_const(m_amounts)) {
        control->setEnabled(!busy);
    }
    for (QWidget* control : std::as_const(m_heads)) {
        control->setEnabled(!busy);
    }
    m_add->setEnabled(!busy);
    m_remove->setEnabled(!busy && m_form.canRemove());
    ProgressRing::setBusy(*m_save, busy, saveText);
}

// The form reports its outcome as a message instead of throwing, so setBusy(false) always runs and
// the bar shows either "Not saved" or the success text.
void SiblingRuleCard::save() {
    if (m_busy || !m_form.isLoaded()) {
        return;
    }
    // The previous outcome is hidden first, so a bar left up from an earlier save never sits
    // beside a running one.
    m_message->hide();
    setBusy(true);
    const SiblingRuleForm::Message outcome = m_form.save();
    setBusy(false);
    m_message->show(outcome.isError ? InfoBarSeverity::error : InfoBarSeverity::success,
                    outcome.isError ? QStringLiteral("Not saved")
                                    : QStringLiteral("Sibling discounts"),
                    outcome.text);
}

}  // namespace nivora
