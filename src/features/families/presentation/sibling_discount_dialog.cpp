/*
 * Builds and runs the dialog that sets one family's sibling discounts over a SiblingDiscountForm
 * loaded at construction. When the form is not ready, the dialog shows only the load error and
 * "Cancel". Otherwise buildBody lays out the heads line or a warning, the table from buildLines,
 * the start month, the note, its caption and the approval fields, and wires every edit straight
 * into the form. save writes through the form with the approval controller and accepts the dialog
 * only on success. eventFilter routes Enter in the PIN box to save, and showSiblingDiscountDialog
 * runs the whole thing modally.
 */
#include "features/families/presentation/sibling_discount_dialog.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/widgets/amount_box.h"
#include "core/widgets/approval_fields.h"
#include "core/widgets/divider_line.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/month_box.h"
#include "core/widgets/themed_label.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace nivora {

namespace {

// The widths of the table's fixed columns: "#", "Now", "Rule", "Give".
constexpr int placeWidth = 36;
// The header cells and the row cells both take their widths from these constants, so each heading
// sits over its column; changing one here moves both together.
constexpr int nowWidth = 110;
constexpr int ruleWidth = 90;
constexpr int giveWidth = 260;

// A fixed concession shows "Rs" before the number and nothing after; a percent shows nothing
// before and "%" after. The number typed is never touched.
void showKind(AmountBox& box, ConcessionKind kind) {
    if (kind == ConcessionKind::fixed) {
        box.setAffixes(QStringLiteral("Rs"), {});
    } else {
        box.setAffixes({}, QStringLiteral("%"));
    }
}

// Used for the row cells of the fixed columns, so each cell is exactly as wide as the heading that
// buildLines gives the same width.
ThemedLabel* fixedLabel(const QString& text, int width, TextStyle style = TextStyle::body,
                        ThemeColor color = ThemeColor::text) {
    auto* label = new ThemedLabel(text, style, color);
    label->setFixedWidth(width);
    return label;
}

}  // namespace

// The form is loaded before anything is built, because the state check, the title, the rows and
// canSave all read what load found.
SiblingDiscountDialog::SiblingDiscountDialog(AppScope& scope, qint64 familyId, QWidget* parent)
    : ContentDialog(parent), m_form(scope.families(), scope.fees(), familyId) {
    m_form.load();
    setMaximumDialogWidth(720);
    setCloseButton(QStringLiteral("Cancel"));
    if (m_form.state() != SiblingDiscountForm::State::ready) {
        // Nothing to set from: only "Cancel" is offered, so Enter writes nothing.
        setTitle(QStringLiteral("Sibling discounts"));
        showError(QStringLiteral("Could not open the sibling discounts"), m_form.failure());
        setBody(new QWidget);
        return;
    }
    setTitle(m_form.title());
    setBody(buildBody(scope));
    setPrimaryButton(QStringLiteral("Save sibling discounts"));
    // Whether "Save" can be pressed is read from the form here; save checks canSave again itself,
    // so reaching it some other way cannot write early.
    setPrimaryEnabled(m_form.canSave());
    // The primary button leads to save, which returns at once while a save is running or when the
    // form cannot save.
    connect(this, &ContentDialog::primaryClicked, this, &SiblingDiscountDialog::save);
    // The filter is installed only on this path, after buildBody has created the approval fields,
    // so eventFilter sees Enter in the PIN box before the box or the dialog does.
    m_approvalFields->pinBox()->installEventFilter(this);
    // With nobody on the roll there are no amount boxes, so nothing takes focus.
    if (!m_amounts.isEmpty()) {
        m_amounts.first()->setFocus();
    }
}

// Stores the month box, note box, caption and approval fields in their members, which the
// accessors, the month handler and eventFilter read later. It runs only when the form is ready.
QWidget* SiblingDiscountDialog::buildBody(AppScope& scope) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The warning takes the heads line's place when the rule names no fee heads; the form then
    // cannot save.
    if (m_form.ruleHasHeads()) {
        auto* heads = new ThemedLabel(m_form.headsLine(), TextStyle::caption,
                                      ThemeColor::textSecondary);
        heads->setObjectName(QStringLiteral("headsLine"));
        heads->setWordWrap(true);
        column->addWidget(heads);
    } else {
        auto* warning = new InfoBar(InfoBarSeverity::warning, SiblingDiscountForm::noHeadsTitle(),
                                    SiblingDiscountForm::noHeadsText());
        warning->setObjectName(QStringLiteral("noHeads"));
        warning->setLongLayout(true);
        column->addWidget(warning);
        // The warning gets 4 pixels more than the heads line, so it has 12 pixels in all above the
        // table.
        column->addSpacing(4);
    }
    column->addSpacing(8);
    column->addWidget(buildLines());

    column->addSpacing(12);
    m_month = new MonthBox(m_form.startMonth());
    m_month->setObjectName(QStringLiteral("from"));
    // Wide enough for the longest month, "September 2025".
    m_month->setMinimumWidth(170);
    m_note = new QLineEdit;
    m_note->setObjectName(QStringLiteral("note"));
    m_note->setPlaceholderText(QStringLiteral("e.g. hardship for the eldest"));
    // Every keystroke is copied into the form as it is; the form alone holds the note that save
    // writes.
    connect(m_note, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_form.note = text;
    });
    auto* when = new QHBoxLayout;
    when->setSpacing(12);
    when->addWidget(new LabelledField(QStringLiteral("From"), m_month), 0, Qt::AlignTop);
    when->addWidget(new LabelledField(QStringLiteral("Note (optional)"), m_note), 1,
                    Qt::AlignTop);
    column->addLayout(when);

    column->addSpacing(4);
    m_caption = new ThemedLabel(m_form.startCaption(), TextStyle::caption,
                                ThemeColor::textSecondary);
    m_caption->setObjectName(QStringLiteral("startCaption"));
    m_caption->setWordWrap(true);
    column->addWidget(m_caption);
    // The caption depends on the start month, so it is read again from the form on every change.
    // growToFit lets the dialog grow when the new wrapped text takes more lines.
    connect(m_month, &MonthBox::monthChanged, this, [this](const QDate& month) {
        m_form.setStartMonth(month);
        m_caption->setText(m_form.startCaption());
        growToFit();
    });

    column->addSpacing(12);
    // The fields edit m_approval, the same controller that save hands to the form.
    m_approvalFields = new ApprovalFields(m_approval, scope.core().approversProvider);
    column->addWidget(m_approvalFields);
    return body;
}

// Builds one line per form row. The row's position is its index in the form, in m_kinds and in
// m_amounts alike, and the handlers pass that index to the form.
QWidget* SiblingDiscountDialog::buildLines() {
    auto* lines = new QWidget;
    lines->setObjectName(QStringLiteral("lines"));
    auto* column = new QVBoxLayout(lines);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const auto heading = [](const QString& text) {
        return new ThemedLabel(text, TextStyle::caption, ThemeColor::textSecondary);
    };
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 6);
    header->setSpacing(8);
    // Takes `heading` by reference, so both lambdas build labels in the same caption style.
    const auto fixedHeading = [&](const QString& text, int width) {
        ThemedLabel* label = heading(text);
        label->setFixedWidth(width);
        return label;
    };
    header->addWidget(fixedHeading(QStringLiteral("#"), placeWidth));
    header->addWidget(heading(QStringLiteral("Child")), 1);
    header->addWidget(fixedHeading(QStringLiteral("Now"), nowWidth));
    header->addWidget(fixedHeading(QStringLiteral("Rule"), ruleWidth));
    header->addWidget(fixedHeading(QStringLiteral("Give"), giveWidth));
    column->addLayout(header);
    column->addWidget(new DividerLine);

    const QList<SiblingDiscountForm::Row>& rows = m_form.rows();
    // With an empty roll the dialog builds no kind or amount boxes, so both lists stay empty.
    if (rows.isEmpty()) {
        auto* nobody = new ThemedLabel(SiblingDiscountForm::nobodyOnRoll(), TextStyle::body,
                                       ThemeColor::textSecondary);
        nobody->setObjectName(QStringLiteral("nobodyOnRoll"));
        nobody->setContentsMargins(0, 8, 0, 0);
        column->addWidget(nobody);
        return lines;
    }
    for (int index = 0; index < rows.size(); ++index) {
        const SiblingDiscountForm::Row& row = rows.at(index);
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 4, 0, 4);
        line->setSpacing(8);
        line->addWidget(fixedLabel(row.place, placeWidth));

        auto* child = new QVBoxLayout;
        child->setSpacing(0);
        child->addWidget(new ThemedLabel(row.suggestion.student.fullName()));
        child->addWidget(
            new ThemedLabel(row.classLabel, TextStyle::caption, ThemeColor::textSecondary));
        line->addLayout(child, 1);

        ThemedLabel* now = fixedLabel(row.now, nowWidth);
        // The "Now" column is only 110 pixels wide, so the full text is kept in the tooltip in
        // case the label cuts it.
        now->setToolTip(row.now);
        line->addWidget(now);
        line->addWidget(fixedLabel(row.rule, ruleWidth));

        auto* kind = new QComboBox;
        kind->setObjectName(QStringLiteral("kind"));
        kind->setFixedWidth(140);
        kind->addItem(QStringLiteral("Percent"), static_cast<int>(ConcessionKind::percent));
        kind->addItem(QStringLiteral("Fixed"), static_cast<int>(ConcessionKind::fixed));
        // Index 1 is "Fixed" and index 0 is "Percent", in the order they were added; any kind
        // other than fixed shows as "Percent".
        kind->setCurrentIndex(row.kind == ConcessionKind::fixed ? 1 : 0);
        auto* amount = new AmountBox;
        amount->setObjectName(QStringLiteral("amount"));
        amount->setReading(AmountBox::Reading::rupeesAndPaisa);
        amount->setFixedWidth(112);
        amount->setText(row.amount);
        showKind(*amount, row.kind);
        // The row index is captured by value, so each combo box updates only its own row. The item
        // data holds the kind as an int and is turned back into ConcessionKind::Value.
        connect(kind, &QComboBox::currentIndexChanged, this, [this, index, kind, amount] {
            // Only the kind changes: the number typed stays, read now as the other kind.
            const ConcessionKind chosen =
                static_cast<ConcessionKind::Value>(kind->currentData().toInt());
            m_form.setKind(index, chosen);
            showKind(*amount, chosen);
        });
        // The raw text goes to the form on every edit; the form reads it as a number of the row's
        // kind.
        connect(amount, &QLineEdit::textChanged, this,
                [this, index](const QString& text) { m_form.setAmount(index, text); });
        auto* give = new QHBoxLayout;
        give->setSpacing(8);
        give->addWidget(kind);
        give->addWidget(amount);
        give->addStretch(1);
        // The block is 260 pixels: the kind box (140), the spacing (8) and the amount box (112),
        // so the stretch takes nothing at this width.
        auto* giveBlock = new QWidget;
        giveBlock->setFixedWidth(giveWidth);
        giveBlock->setLayout(give);
        give->setContentsMargins(0, 0, 0, 0);
        line->addWidget(giveBlock);
        column->addLayout(line);
        m_kinds.append(kind);
        m_amounts.append(amount);
    }
    return lines;
}

// isBusy stops a second save while one is in progress. canSave is checked again because Enter in
// the PIN box can also call save.
void SiblingDiscountDialog::save() {
    if (isBusy() || !m_form.canSave()) {
        return;
    }
    // The body is disabled during the write so the rows, month and note cannot change while the
    // form saves them.
    body()->setEnabled(false);
    const bool saved = attempt(SiblingDiscountForm::failTitle(), [this] { m_form.save(m_approval); });
    body()->setEnabled(true);
    // A failed save leaves the dialog open with every edit in place, so the user can correct it
    // and try again.
    if (saved) {
        accept();
    }
}

// m_approvalFields is null when the form was not ready, and no PIN box exists to watch.
bool SiblingDiscountDialog::eventFilter(QObject* watched, QEvent* event) {
    if (m_approvalFields && watched == m_approvalFields->pinBox() &&
        event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in the PIN box saves only when the button could be pressed (never for a
            // rule without heads or a family with nobody on the roll), and once: left to go
            // on, the key would also reach the dialog's default button.
            if (primaryButton() && primaryButton()->isEnabled()) {
                save();
            }
            // Both Enter keys are consumed even when the button is disabled, so neither one
            // reaches the dialog.
            return true;
        }
    }
    // Everything other than Enter in the PIN box goes to the base dialog's handling.
    return ContentDialog::eventFilter(watched, event);
}

// The dialog is modal and on the stack; it is accepted only by save after a successful write, so
// true means the discounts were stored.
bool showSiblingDiscountDialog(QWidget* parent, AppScope& scope, qint64 familyId) {
    SiblingDiscountDialog dialog(scope, familyId, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace nivora
