/*
 * Builds and drives the dialog that records a student leaving, with LeaveSchoolDialogModel holding
 * every choice and each widget writing into it. A new last day makes load() read the model's
 * picture again and rebuild the cancel boxes for later challans. Every other edit only updates the
 * model and calls refresh(), which rewrites the texts and what is shown, ticked and enabled. The
 * reason and approval appear only when the model says money moves. save() asks the model to record
 * and accepts on success.
 */
#include "features/students/presentation/leave_school_dialog.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/widgets/amount_box.h"
#include "core/widgets/approval_fields.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/line_list.h"
#include "core/widgets/themed_label.h"
#include "features/fees/data/fee_providers.h"
#include "features/students/data/student_providers.h"
#include "features/students/presentation/dialog_parts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nivora {

namespace {

// notRecorded titles a failed save. notRead is used both in the bar that replaces the sections and
// in the error shown over an existing picture.
const QString notRecorded = QStringLiteral("Not recorded");
const QString notRead = QStringLiteral("Could not read what they owe");

}  // namespace

LeaveSchoolDialog::LeaveSchoolDialog(AppScope& scope, Student student, QWidget* parent)
    : ContentDialog(parent),
      m_model(scope.core(), scope.students(), scope.fees(), std::move(student)) {
    setTitle(m_model.title());
    setMaximumDialogWidth(640);
    setBody(buildBody(scope));
    setCloseButton(QStringLiteral("Cancel"));
    setPrimaryButton(m_model.primaryText());
    connect(this, &ContentDialog::primaryClicked, this, &LeaveSchoolDialog::save);
    // load() runs once here, and its closing refresh enables the primary button only if the read
    // worked.
    load();
    m_note->setFocus();
}

QWidget* LeaveSchoolDialog::buildBody(AppScope& scope) {
    auto* body = new QWidget;
    QVBoxLayout* column = DialogParts::column(body);
    column->addWidget(buildTopRow());

    m_note = DialogParts::textBox(QStringLiteral("note"), QString(),
                                  QStringLiteral("e.g. family moved to Karachi"),
                                  [this](const QString& text) { m_model.note = text; });
    column->addWidget(new LabelledField(QStringLiteral("Note"), m_note));

    // Shown in place of the sections while no picture could be read.
    m_loadFailure = new InfoBar(InfoBarSeverity::error, notRead);
    m_loadFailure->setObjectName(QStringLiteral("loadFailure"));
    m_loadFailure->setLongLayout(true);
    auto* retry = new QPushButton(QStringLiteral("Try again"));
    retry->setObjectName(QStringLiteral("retry"));
    // Without auto-default, this button does not take the dialog's Enter key when it has focus, so
    // Enter still reaches the primary button.
    retry->setAutoDefault(false);
    // Retry goes through the same load() as the last-day change, so a success hides this bar and
    // rebuilds the later rows.
    connect(retry, &QPushButton::clicked, this, &LeaveSchoolDialog::load);
    m_loadFailure->setAction(retry);
    m_loadFailure->hide();
    column->addWidget(m_loadFailure);
    column->addWidget(buildSections());

    m_reason =
        DialogParts::textBox(QStringLiteral("reason"), QString(),
                             QStringLiteral("Kept with each cancellation, write-off and refund"),
                             [this](const QString& text) { m_model.reason = text; });
    m_reasonField = new LabelledField(QStringLiteral("Reason"), m_reason);
    column->addWidget(m_reasonField);
    m_approval =
        DialogParts::approvalAtFoot(column, m_model.approval(), scope.core().approversProvider);
    return body;
}

QWidget* LeaveSchoolDialog::buildTopRow() {
    m_status = new QComboBox;
    m_status->setObjectName(QStringLiteral("status"));
    // Each item carries its status as int data, which the activated handler turns back into
    // StudentStatus::Value.
    for (const StudentStatus status : LeaveSchoolDialogModel::statuses()) {
        m_status->addItem(status.label(), static_cast<int>(status));
    }
    // activated fires only on a user's choice, so programmatic index changes never write the
    // model.
    connect(m_status, &QComboBox::activated, this, [this](int index) {
        m_model.status = static_cast<StudentStatus::Value>(m_status->itemData(index).toInt());
        refresh();
    });
    m_lastDay = DialogParts::dayPicker(QStringLiteral("lastDay"), m_model.lastDay());
    // A new last day changes which challans fall after it and what the leaving month owes, so the
    // picture is read again, not just refreshed.
    connect(m_lastDay, &QDateEdit::dateChanged, this, [this](QDate day) {
        m_model.setLastDay(day);
        load();
    });
    auto* widget = new QWidget;
    QBoxLayout* row = DialogParts::row(widget);
    row->addWidget(new LabelledField(QStringLiteral("How they left"), m_status), 1, Qt::AlignTop);
    row->addWidget(new LabelledField(QStringLiteral("Last day"), m_lastDay), 1, Qt::AlignTop);
    return widget;
}

QWidget* LeaveSchoolDialog::buildSections() {
    m_sections = new QWidget;
    m_sections->setObjectName(QStringLiteral("sections"));
    QVBoxLayout* column = DialogParts::column(m_sections);

    auto* later = new QWidget;
    QVBoxLayout* laterColumn = DialogParts::column(later, 6);
    laterColumn->addWidget(
        DialogParts::heading(QStringLiteral("Challans for months after they leave")));
    m_later = new LineList(6);
    laterColumn->addWidget(m_later);
    m_noneLater = DialogParts::caption(QStringLiteral("None raised."));
    m_noneLater->setObjectName(QStringLiteral("noneLater"));
    laterColumn->addWidget(m_noneLater);
    column->addWidget(later);

    column->addWidget(buildLeavingMonth());
    column->addWidget(buildEarlier());
    column->addWidget(buildAdvance());
    return m_sections;
}

QWidget* LeaveSchoolDialog::buildLeavingMonth() {
    m_leavingMonth = DialogParts::paragraph();
    m_leavingMonth->setObjectName(QStringLiteral("leavingMonth"));
    m_writeOff = new AmountBox;
    m_writeOff->setObjectName(QStringLiteral("writeOff"));
    m_writeOff->setReading(AmountBox::Reading::rupeesAndPaisa);
    m_writeOff->setPlaceholderText(QStringLiteral("Write off"));
    m_writeOff->setAffixes(QStringLiteral("Rs"), QString());
    m_writeOff->setFixedWidth(140);
    // Whether a reason is asked follows the amount as it is typed.
    connect(m_writeOff, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_model.writeOffText = text;
        refresh();
    });
    auto* line = new QWidget;
    QBoxLayout* row = DialogParts::row(line);
    row->addWidget(m_leavingMonth, 1, Qt::AlignVCenter);
    row->addWidget(m_writeOff, 0, Qt::AlignTop);

    auto* widget = new QWidget;
    QVBoxLayout* column = DialogParts::column(widget, 6);
    column->addWidget(DialogParts::heading(QStringLiteral("The month they leave")));
    column->addWidget(line);
    return widget;
}

QWidget* LeaveSchoolDialog::buildEarlier() {
    m_writeOffEarlier = DialogParts::checkBox(QStringLiteral("writeOffEarlier"));
    // Ticking changes whether money moves and whether the stays-owed note shows, so refresh
    // follows.
    connect(m_writeOffEarlier, &QCheckBox::toggled, this, [this](bool ticked) {
        m_model.writeOffEarlier = ticked;
        refresh();
    });
    m_earlierNote = DialogParts::indented(DialogParts::caption(QStringLiteral(
        "Left as it is, it stays owed, and they stay on the defaulter list marked as having "
        "left.")));
    m_earlierNote->setObjectName(QStringLiteral("earlierNote"));
    m_nothingEarlier = DialogParts::caption(QStringLiteral("Nothing owed."));
    m_nothingEarlier->setObjectName(QStringLiteral("nothingEarlier"));

    auto* widget = new QWidget;
    QVBoxLayout* column = DialogParts::column(widget, 6);
    column->addWidget(DialogParts::heading(QStringLiteral("Earlier months")));
    column->addWidget(m_writeOffEarlier);
    column->addWidget(m_earlierNote);
    column->addWidget(m_nothingEarlier);
    return widget;
}

QWidget* LeaveSchoolDialog::buildAdvance() {
    m_refund = DialogParts::checkBox(QStringLiteral("refund"));
    // Set before the toggled connection exists, so showing the model's default does not write back
    // into it.
    m_refund->setChecked(m_model.refund);
    connect(m_refund, &QCheckBox::toggled, this, [this](bool ticked) {
        m_model.refund = ticked;
        refresh();
    });
    m_refundMethod = new QComboBox;
    m_refundMethod->setObjectName(QStringLiteral("refundMethod"));
    m_refundMethod->setFixedWidth(160);
    for (const PaymentMethod::Value method : PaymentMethod::all()) {
        m_refundMethod->addItem(PaymentMethod(method).label(), static_cast<int>(method));
    }
    // findData selects the model's current method; a method not in the list gives -1, an empty
    // selection.
    m_refundMethod->setCurrentIndex(
        m_refundMethod->findData(static_cast<int>(m_model.refundMethod)));
    connect(m_refundMethod, &QComboBox::activated, this, [this](int index) {
        // Only the method changes here; no refresh is needed because nothing shown depends on it.
        m_model.refundMethod =
            static_cast<PaymentMethod::Value>(m_refundMethod->itemData(index).toInt());
    });
    m_noAdvance = DialogParts::caption(QStringLiteral("None held."));
    m_noAdvance->setObjectName(QStringLiteral("noAdvance"));

    m_refundLine = new QWidget;
    QBoxLayout* row = DialogParts::row(m_refundLine);
    row->addWidget(m_refund, 1);
    row->addWidget(m_refundMethod);

    auto* widget = new QWidget;
    QVBoxLayout* column = DialogParts::column(widget, 6);
    column->addWidget(DialogParts::heading(QStringLiteral("Advance")));
    column->addWidget(m_refundLine);
    column->addWidget(m_noAdvance);
    return widget;
}

void LeaveSchoolDialog::load() {
    // Clearing first keeps an old failure message from lingering over a read that now succeeds.
    clearError();
    // failureOf runs the read and returns its failure message, or nothing when it went through.
    const std::optional<QString> failure = DialogParts::failureOf([this] { m_model.load(); });
    if (!failure) {
        m_loadFailure->hide();
        rebuildLater();
    } else if (m_model.isLoaded()) {
        // The picture already shown stays; the bar says this day's could not be read.
        showError(notRead, *failure);
    } else {
        // Nothing to show yet: the failure takes the sections' place, with a way to try again.
        m_loadFailure->show(InfoBarSeverity::error, notRead, *failure);
    }
    // refresh runs on every path, so the primary button and sections follow isLoaded whatever
    // happened.
    refresh();
}

void LeaveSchoolDialog::rebuildLater() {
    // The list is rebuilt in step with the new lines, so refresh and setInputsEnabled only walk
    // the current boxes.
    m_cancelBoxes.clear();
    QList<QWidget*> lines;
    const QList<LeaveSchoolDialogModel::LaterRow> rows = m_model.laterRows();
    for (qsizetype index = 0; index < rows.size(); ++index) {
        const LeaveSchoolDialogModel::LaterRow& later = rows.at(index);
        auto* row = new QWidget;
        QVBoxLayout* column = DialogParts::column(row, 2);
        // Object names follow row order: cancel0, cancel1, and so on.
        QCheckBox* box = DialogParts::checkBox(QStringLiteral("cancel%1").arg(index), later.label);
        // The challan id and lock ride on the box as properties, so refresh and setInputsEnabled
        // read them back without a separate table.
        box->setProperty("challanId", later.challan.challan.id);
        box->setProperty("locked", later.locked);
        // The id is captured by value, so each box reports its own challan even though `later` is
        // a loop reference.
        connect(box, &QCheckBox::toggled, this, [this, id = later.challan.challan.id](bool ticked) {
            m_model.setCancelled(id, ticked);
            refresh();
        });
        column->addWidget(box);
        if (!later.note.isEmpty()) {
            ThemedLabel* note = DialogParts::caption(
                later.note, later.locked ? ThemeColor::orange : ThemeColor::textSecondary);
            note->setObjectName(QStringLiteral("laterNote"));
            column->addWidget(DialogParts::indented(note));
        }
        lines.append(row);
        m_cancelBoxes.append(box);
    }
    m_later->setLines(lines);
}

void LeaveSchoolDialog::refresh() {
    if (QPushButton* primary = primaryButton()) {
        primary->setText(m_model.primaryText());
    }
    // Nothing can be saved until a picture has been read.
    setPrimaryEnabled(m_model.isLoaded());
    m_sections->setVisible(m_model.isLoaded());

    for (QCheckBox* box : m_cancelBoxes) {
        // The blocker stops setChecked from firing toggled, which would call setCancelled and
        // refresh again from inside this loop.
        const QSignalBlocker quiet(box);
        box->setChecked(m_model.cancelIds().contains(box->property("challanId").toLongLong()));
        // Locked boxes stay disabled here; setInputsEnabled keeps the same rule when inputs come
        // back after a save attempt.
        box->setEnabled(!box->property("locked").toBool());
    }
    m_later->setVisible(!m_cancelBoxes.isEmpty());
    m_noneLater->setVisible(m_cancelBoxes.isEmpty());

    m_leavingMonth->setText(m_model.leavingMonthText());
    m_writeOff->setVisible(m_model.asksWriteOff());

    const bool earlier = m_model.hasEarlierDues();
    m_writeOffEarlier->setText(m_model.earlierText());
    m_writeOffEarlier->setVisible(earlier);
    // The stays-owed note shows only while earlier dues exist and are not being written off.
    m_earlierNote->setVisible(earlier && !m_model.writeOffEarlier);
    m_nothingEarlier->setVisible(!earlier);

    const bool advance = m_model.hasAdvance();
    m_refund->setText(m_model.advanceText());
    m_refundLine->setVisible(advance);
    // The method is usable only while a refund is ticked.
    m_refundMethod->setEnabled(m_model.refund);
    m_noAdvance->setVisible(!advance);

    // Before a load nothing is known to move, so the reason and approval stay hidden.
    const bool asks = m_model.isLoaded() && m_model.movesMoney();
    m_reasonField->setVisible(asks);
    m_approval->setVisible(asks);
    // Sections and fields appear and disappear, so the dialog is grown to fit what is now shown.
    growToFit();
}

void LeaveSchoolDialog::setInputsEnabled(bool enabled) {
    // Cancel boxes come back only when unlocked, and the method only while a refund is ticked, so
    // re-enabling inputs keeps refresh's rules.
    for (QWidget* input : std::initializer_list<QWidget*>{m_status, m_writeOffEarlier, m_refund,
                                                          m_writeOff, m_approval}) {
        input->setEnabled(enabled);
    }
    for (QCheckBox* box : m_cancelBoxes) {
        box->setEnabled(enabled && !box->property("locked").toBool());
    }
    m_refundMethod->setEnabled(enabled && m_model.refund);
}

void LeaveSchoolDialog::save() {
    // Once recorded, further clicks do nothing, so the leaving is not recorded twice.
    if (m_model.isRecorded()) {
        return;
    }
    // On success the dialog closes as accepted. On failure, refresh shows the model as it stands
    // after the attempt.
    if (attempt(notRecorded, [this] { m_model.save(); })) {
        accept();
        return;
    }
    refresh();
}

bool showLeaveSchoolDialog(QWidget* parent, AppScope& scope, const Student& student) {
    LeaveSchoolDialog dialog(scope, student, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace nivora
