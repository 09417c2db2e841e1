/*
 * Builds and drives one student's detail pane: a header with the name, the class line, a status
 * pill and a flow of action buttons, then a column for closable result bars, then four tabs. The
 * header is not filled while it is built. A DeferredReload fills it, following the classes and
 * this student's ledger, and setStudent marks it stale after a new row is handed in. Each reload
 * rewrites the texts but remakes the buttons only when the list of actions has changed. Each
 * action opens a modal dialog, then checks through a QPointer that the pane still exists before it
 * touches it, since the pane may be destroyed while the dialog runs.
 */
#include "features/students/presentation/student_detail.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/utils/app_exception.h"
#include "core/widgets/content_dialog.h"
#include "core/widgets/deferred_reload.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/glyph_painter.h"
#include "core/widgets/status_pill.h"
#include "core/widgets/tab_view.h"
#include "core/widgets/themed_label.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/presentation/bill_ahead_dialog.h"
#include "features/fees/presentation/extra_charge_dialog.h"
#include "features/fees/presentation/payment_dialog.h"
#include "features/fees/presentation/payment_recorded_dialog.h"
#include "features/fees/presentation/refund_advance_dialog.h"
#include "features/students/domain/fee_action_notice.h"
#include "features/students/domain/student_texts.h"
#include "features/students/presentation/header_button.h"
#include "features/students/presentation/leave_school_dialog.h"
#include "features/students/presentation/student_discounts_tab.h"
#include "features/students/presentation/student_form_dialog.h"
#include "features/students/presentation/student_ledger_tab.h"
#include "features/students/presentation/student_payments_tab.h"
#include "features/students/presentation/student_profile_tab.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace nivora {

namespace {

// Gives each of the five statuses its own tone, so the pill's colour tells them apart at a glance.
PillTone toneOf(StudentStatus status) {
    switch (status) {
        case StudentStatus::active:
            return PillTone::success;
        case StudentStatus::inactive:
            return PillTone::neutral;
        case StudentStatus::struckOff:
            return PillTone::danger;
        case StudentStatus::passedOut:
            return PillTone::info;
        case StudentStatus::left:
            return PillTone::caution;
    }
    // Reached only by a value outside the five named cases; such a status is shown in the plain
    // tone.
    return PillTone::neutral;
}

// Beside many buttons the line wraps: between its parts, never inside the class or the GR No
// ("Class 1 -" over "A" reads as another class). The father's name may still wrap.
QString wrappingBetweenParts(const QString& line) {
    // The separator keeps its ordinary spaces, so the line can break only there or inside the
    // first part.
    const QString separator = QStringLiteral("  \u00B7  ");
    // A line without the separator gives one part, which the loop below leaves untouched, so it
    // comes back as it was.
    QStringList parts = line.split(separator);
    // Starts at 1, so the first part keeps its breakable spaces. For "Ali Raza  ·  Class 1 - A",
    // part 1 becomes "Class", no-break space, "1", no-break space, "-", word joiner, no-break
    // space, "A", which can only move down whole.
    for (qsizetype index = 1; index < parts.size(); ++index) {
        parts[index].replace(QLatin1Char(' '), QChar(QChar::Nbsp));
        // A line may still break after a hyphen; the word joiner holds "- A" to it.
        parts[index].replace(QLatin1Char('-'), QStringLiteral("-\u2060"));
    }
    return parts.join(separator);
}

// Returns the HeaderButton as a plain QPushButton, so showActions can connect it and later find it
// among the pane's push buttons.
QPushButton* headerButton(GlyphPainter::Glyph glyph, const QString& label, const QString& name) {
    auto* button = new HeaderButton(GlyphPainter::themedIcon(glyph), label);
    button->setObjectName(name);
    return button;
}

// What the remove confirmation was closed with, as the dialog's result.
enum class RemoveChoice { none = QDialog::Rejected, remove = QDialog::Accepted, leave };

// Runs the question modally and casts exec()'s result straight back to a choice. Delete accepts
// (1, remove). Leave school ends with the third value (2, leave). A rejected close reads as none.
RemoveChoice askRemove(QWidget* parent, const RemoveQuestion& question) {
    ContentDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("removeQuestion"));
    dialog.setTitle(question.title);
    dialog.setMaximumDialogWidth(480);
    auto* text = new ThemedLabel(question.text, TextStyle::body, ThemeColor::text);
    text->setWordWrap(true);
    dialog.setBody(text);
    // A student on the roll is offered leaving, filled, before deleting, which never is.
    if (question.offersLeave) {
        // The primary button appears only when the question offers leaving, and it ends the dialog
        // with the leave code rather than accepting it.
        dialog.setPrimaryButton(QStringLiteral("Leave school…"));
        QObject::connect(&dialog, &ContentDialog::primaryClicked, &dialog,
                         [&dialog] { dialog.done(static_cast<int>(RemoveChoice::leave)); });
    }
    dialog.setSecondaryButton(QStringLiteral("Delete"));
    dialog.setCloseButton(QStringLiteral("Cancel"));
    // Delete is the secondary button and accepts, which the caller takes as deleting outright.
    QObject::connect(&dialog, &ContentDialog::secondaryClicked, &dialog, &QDialog::accept);
    return static_cast<RemoveChoice>(dialog.exec());
}

}  // namespace

// The model is built from the same scope parts the tabs use. m_bars and m_reload are made in the
// initialiser list, so the reload's target exists before anything is followed.
StudentDetail::StudentDetail(AppScope& scope, Student student, QWidget* parent)
    : QWidget(parent),
      m_scope(scope),
      m_model(scope.core(), scope.students(), scope.fees(), scope.families()),
      m_student(std::move(student)),
      m_bars(new QVBoxLayout),
      m_reload(new DeferredReload(this, [this] {
          // Reads m_name, m_status and m_actionsFlow, which buildHeader sets in the body below, so
          // the reload must not run before the body has.
          showHeader();
          showActions();
      })) {
    // Each part is placed in the detail before its own parts are made: the program's style
    // sheet styles a widget again, with all it holds, whenever it moves to another parent.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* header = new QWidget(this);
    column->addWidget(header);
    buildHeader(header);
    // The remove error and the notice stand here once there is one.
    m_bars->setContentsMargins(0, 0, 0, 0);
    m_bars->setSpacing(12);
    // The bars' column sits between the header and the tabs, so a notice or an error shows just
    // under the buttons that caused it.
    column->addLayout(m_bars);

    m_tabs = new TabView(this);
    column->addWidget(m_tabs, 1);
    m_tabs->setObjectName(QStringLiteral("studentTabs"));
    // The profile and payments tabs are kept in members, so setStudent can hand them the new row
    // or name. The discounts tab takes only the id and follows its providers itself.
    m_profile = new StudentProfileTab(scope, m_model, m_student);
    m_ledger = new StudentLedgerTab(scope, studentId(), false);
    m_payments = new StudentPaymentsTab(scope, studentId(), m_student.fullName());
    m_tabs->addTab(QStringLiteral("Profile"), m_profile);
    m_tabs->addTab(QStringLiteral("Fee Ledger"), m_ledger);
    m_tabs->addTab(QStringLiteral("Payments"), m_payments);
    m_tabs->addTab(QStringLiteral("Discounts"), new StudentDiscountsTab(scope, studentId()));

    // A change in the classes or in this student's ledger redraws the header and the actions. The
    // class line names a class, and the actions depend on the advance held.
    m_reload->follow(scope.core().classesByIdProvider);
    m_reload->follow(scope.fees().studentLedgerProvider(studentId()));
}

void StudentDetail::buildHeader(QWidget* header) {
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    auto* names = new QWidget;
    auto* nameColumn = new QVBoxLayout(names);
    nameColumn->setContentsMargins(0, 0, 0, 0);
    nameColumn->setSpacing(2);
    m_name = new ThemedLabel({}, TextStyle::subtitle, ThemeColor::text);
    m_name->setObjectName(QStringLiteral("studentName"));
    m_subtitle = new ThemedLabel({}, TextStyle::caption, ThemeColor::textSecondary);
    m_subtitle->setObjectName(QStringLiteral("studentLine"));
    // Beside many buttons in a narrow pane the line wraps rather than lose the class or GR No.
    m_subtitle->setWordWrap(true);
    nameColumn->addWidget(m_name);
    nameColumn->addWidget(m_subtitle);
    nameColumn->addStretch(1);
    // The names take stretch 1 at the top, beside the actions' stretch 2, and their own stretch
    // keeps the two labels together at the top.
    row->addWidget(names, 1, Qt::AlignTop);

    m_actions = new QWidget;
    m_actionsFlow = new FlowLayout(m_actions, 8, 8);
    m_actionsFlow->setContentsMargins(0, 0, 0, 0);
    m_actionsFlow->setLineAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_status = new StatusPill;
    m_status->setObjectName(QStringLiteral("statusPill"));
    // The pill is added first and is not a push button, so showActions, which removes only the
    // direct child push buttons, leaves it in front.
    m_actionsFlow->addWidget(m_status);
    // The buttons take no more than one line of them needs, so the name line keeps the rest;
    // where even that is too wide they flow onto further lines.
    m_actions->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    // Stretch 2 only shares out spare room; the Maximum policy above still stops the flow from
    // growing past the width it needs.
    row->addWidget(m_actions, 2, Qt::AlignTop);
}

// Tells the two bars apart by the address of the member passed in. If the remove error comes after
// the notice it is inserted at 0; a notice coming after the error is appended at the end. Later
// calls reuse the bar.
InfoBar* StudentDetail::closableBar(InfoBar*& bar, const QString& name) {
    if (bar == nullptr) {
        bar = new InfoBar(InfoBarSeverity::warning, QString(), QString(), this);
        bar->setObjectName(name);
        bar->setClosable(true);
        bar->setLongLayout(true);
        // The remove error above the notice, whichever came first.
        m_bars->insertWidget(&bar == &m_removeError ? 0 : m_bars->count(), bar);
    }
    return bar;
}

// The profile and payments tabs take the new row at once. The header waits for the deferred
// reload, so several quick changes redraw it once.
void StudentDetail::setStudent(Student student) {
    m_student = std::move(student);
    m_profile->setStudent(m_student);
    m_payments->setFullName(m_student.fullName());
    m_reload->markStale();
}

void StudentDetail::showHeader() {
    m_name->setText(m_student.fullName());
    m_subtitle->setText(wrappingBetweenParts(m_model.subtitle(m_student)));
    m_status->setLabel(StudentTexts::status(m_student));
    m_status->setTone(toneOf(m_student.status()));
    // An empty tooltip when there is no leaving note, so a previous student's note does not
    // linger.
    m_status->setToolTip(m_student.leavingNote().value_or(QString()));
}

// Remaking the buttons on every reload would delete buttons needlessly. The comparison against the
// last shown list skips that when nothing changed.
void StudentDetail::showActions() {
    const QList<StudentAction> actions =
        StudentDetailModel::actions(m_student, m_model.advanceHeld(studentId()));
    if (actions == m_shownActions) {
        return;
    }
    m_shownActions = actions;
    // The pill stays first; the buttons are made again. One of them may be the button whose
    // action led here, so they go once that action is done.
    for (QPushButton* button : m_actions->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        m_actionsFlow->removeWidget(button);
        // Hidden at once; deleteLater frees it only after the current event, which may be this
        // button's own click, is over.
        button->hide();
        button->deleteLater();
    }
    for (const StudentAction action : actions) {
        // A null button is only possible for an action outside the six cases, and it is skipped
        // rather than added.
        if (QPushButton* button = actionButton(action)) {
            m_actionsFlow->addWidget(button);
        }
    }
}

QPushButton* StudentDetail::actionButton(StudentAction action) {
    QPushButton* button = nullptr;
    switch (action) {
        case StudentAction::payment:
            button = headerButton(GlyphPainter::Glyph::wallet, QStringLiteral("Payment"),
                                  QStringLiteral("payment"));
            connect(button, &QPushButton::clicked, this, &StudentDetail::takePayment);
            break;
        case StudentAction::edit:
            button = headerButton(GlyphPainter::Glyph::pencil, QStringLiteral("Edit"),
                                  QStringLiteral("edit"));
            connect(button, &QPushButton::clicked, this, &StudentDetail::edit);
            break;
        case StudentAction::remove:
            button = headerButton(GlyphPainter::Glyph::trash, QStringLiteral("Remove"),
                                  QStringLiteral("remove"));
            connect(button, &QPushButton::clicked, this, &StudentDetail::confirmRemove);
            break;
        case StudentAction::refundAdvance:
            button = headerButton(GlyphPainter::Glyph::giveBack, QStringLiteral("Refund advance"),
                                  QStringLiteral("refundAdvance"));
            connect(button, &QPushButton::clicked, this, &StudentDetail::refundAdvance);
            break;
        case StudentAction::extraCharge:
            button = headerButton(GlyphPainter::Glyph::plus, QStringLiteral("Extra charge"),
                                  QStringLiteral("extraCharge"));
            connect(button, &QPushButton::clicked, this, &StudentDetail::extraCharge);
            break;
        case StudentAction::billAhead:
            button = headerButton(GlyphPainter::Glyph::calendar, QStringLiteral("Bill ahead"),
                                  QStringLiteral("billAhead"));
            connect(button, &QPushButton::clicked, this, &StudentDetail::billAhead);
            break;
    }
    return button;
}

// There is one notice bar. A later result replaces the text and severity of the earlier one.
void StudentDetail::showNotice(InfoBarSeverity severity, const QString& title,
                               const QString& text) {
    closableBar(m_notice, QStringLiteral("detailNotice"))->show(severity, title, text);
}

// The receipt number is present only when a payment was recorded. The QPointer guards against the
// pane having been destroyed during the modal dialog.
void StudentDetail::takePayment() {
    const QPointer<StudentDetail> self(this);
    const std::optional<QString> receiptNo =
        showPaymentDialog(this, m_scope, studentId(), m_student.fullName());
    if (!receiptNo || !self) {
        return;
    }
    // The receipt dialog opens over this pane with the number just returned.
    showPaymentRecorded(this, m_scope, *receiptNo);
}

// The fee dialogs refresh the fee providers themselves, which redraws the tabs and the header.
void StudentDetail::refundAdvance() {
    const QPointer<StudentDetail> self(this);
    // The advance held is read at the moment of the click and passed to the dialog as the amount
    // there is to refund.
    const bool refunded = showRefundAdvanceDialog(this, m_scope, m_model.advanceHeld(studentId()),
                                                  studentId(), m_student.fullName());
    if (refunded && self) {
        showFeeNotice(FeeActionNotice::refunded());
    }
}

void StudentDetail::extraCharge() {
    const QPointer<StudentDetail> self(this);
    const std::optional<QString> challanNo = showExtraChargeDialog(this, m_scope, m_student);
    if (challanNo && self) {
        showFeeNotice(FeeActionNotice::charged(*challanNo));
    }
}

void StudentDetail::billAhead() {
    const QPointer<StudentDetail> self(this);
    const std::optional<int> months = showBillAheadDialog(this, m_scope, m_student);
    if (months && self) {
        showFeeNotice(FeeActionNotice::billed(*months));
    }
}

void StudentDetail::showFeeNotice(const FeeActionNotice& notice) {
    showNotice(InfoBarSeverity::success, notice.title, notice.text);
}

// A notice appears only when the save went through but the form reported a family problem. The new
// row itself reaches the pane through setStudent.
void StudentDetail::edit() {
    const QPointer<StudentDetail> self(this);
    const std::optional<StudentFormOutcome> outcome = showStudentForm(this, m_scope, m_student);
    if (!outcome || !self || !outcome->familyProblem) {
        return;
    }
    showNotice(InfoBarSeverity::warning, QStringLiteral("Student saved"), *outcome->familyProblem);
}

void StudentDetail::confirmRemove() {
    const QPointer<StudentDetail> self(this);
    const RemoveChoice choice = askRemove(this, StudentDetailModel::removeQuestion(m_student));
    // Cancelling, or losing the pane while the question was open, ends here with nothing changed.
    if (choice == RemoveChoice::none || !self) {
        return;
    }
    if (choice == RemoveChoice::leave) {
        // The leave dialog does the leaving. An earlier remove error is hidden only when leaving
        // succeeded and the pane still exists.
        if (showLeaveSchoolDialog(this, m_scope, m_student) && self && m_removeError) {
            m_removeError->hide();
        }
        return;
    }
    try {
        // On success any earlier remove error is hidden. A thrown error is kept on screen as the
        // reason, in a bar made on first need.
        m_model.remove(m_student);
        if (m_removeError) {
            m_removeError->hide();
        }
    } catch (const std::exception& error) {
        closableBar(m_removeError, QStringLiteral("removeError"))
            ->show(InfoBarSeverity::warning, QStringLiteral("Cannot remove"),
                   AppException::sentenceOf(error));
    }
}

}  // namespace nivora
