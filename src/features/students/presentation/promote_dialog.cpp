/*
 * Builds and drives the promote dialog. Choosing a from-class, a target or a last day goes through
 * choose(), which clears the error, hands the change to PromoteDialogModel under a read titled
 * "Could not read the class", and refreshes. refresh() takes the title, button text, info bar and
 * which fields show from the model. run() locks the class boxes and approval, runs the model, and
 * on success shows a notice over the parent for pass-outs before accepting. showPromoteDialog
 * returns outcome().moved however the dialog closed.
 */
#include "features/students/presentation/promote_dialog.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/widgets/approval_fields.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/themed_label.h"
#include "core/widgets/window_notice.h"
#include "features/fees/data/fee_providers.h"
#include "features/students/data/student_providers.h"
#include "features/students/presentation/dialog_parts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace nivora {

namespace {

const QString notCounted = QStringLiteral("Could not read the class");

// While the placeholder shows (index -1), currentData is invalid, which maps to no choice.
std::optional<qint64> chosenId(const QComboBox* box) {
    const QVariant data = box->currentData();
    return data.isValid() ? std::optional<qint64>(data.toLongLong()) : std::nullopt;
}

}  // namespace

PromoteDialog::PromoteDialog(AppScope& scope, std::optional<qint64> fromClassId, QWidget* parent)
    : ContentDialog(parent), m_model(scope.core(), scope.students(), scope.fees(), fromClassId) {
    setMaximumDialogWidth(520);
    setBody(buildBody(scope));
    setCloseButton(QStringLiteral("Cancel"));
    setPrimaryButton(m_model.primaryText());
    connect(this, &ContentDialog::primaryClicked, this, &PromoteDialog::run);
    fillClasses();
    // Starting goes through choose(), so a failed first read is shown as an error in the dialog.
    choose([this] { m_model.start(); });
    refresh();
}

QWidget* PromoteDialog::buildBody(AppScope& scope) {
    auto* body = new QWidget;
    QVBoxLayout* column = DialogParts::column(body);

    m_from = new QComboBox;
    m_from->setObjectName(QStringLiteral("from"));
    m_from->setPlaceholderText(QStringLiteral("Select class"));
    connect(m_from, &QComboBox::activated, this,
            [this] { choose([this] { m_model.setFrom(chosenId(m_from)); }); });
    column->addWidget(new LabelledField(QStringLiteral("Promote students from"), m_from));

    m_target = new QComboBox;
    m_target->setObjectName(QStringLiteral("target"));
    m_target->setPlaceholderText(QStringLiteral("Select class"));
    connect(m_target, &QComboBox::activated, this,
            [this] { choose([this] { m_model.setTarget(chosenId(m_target)); }); });
    column->addWidget(new LabelledField(QStringLiteral("To"), m_target));

    m_lastDay = DialogParts::dayPicker(QStringLiteral("lastDay"), m_model.lastDay());
    connect(m_lastDay, &QDateEdit::dateChanged, this,
            [this](QDate day) { choose([this, day] { m_model.setLastDay(day); }); });
    m_lastDayField = new LabelledField(QStringLiteral("Last day"), m_lastDay);
    column->addWidget(m_lastDayField);

    m_info = new InfoBar(InfoBarSeverity::info, QString());
    m_info->setObjectName(QStringLiteral("info"));
    m_info->setLongLayout(true);
    column->addWidget(m_info);

    m_nobody = DialogParts::caption(QStringLiteral("Nobody active in this class."));
    m_nobody->setObjectName(QStringLiteral("nobody"));
    column->addWidget(m_nobody);

    m_reason = DialogParts::textBox(QStringLiteral("reason"), m_model.reason, QString(),
                                    [this](const QString& text) { m_model.reason = text; });
    m_reasonField = new LabelledField(QStringLiteral("Reason"), m_reason);
    column->addWidget(m_reasonField);
    m_approval =
        DialogParts::approvalAtFoot(column, m_model.approval(), scope.core().approversProvider);
    return body;
}

void PromoteDialog::fillClasses() {
    QList<ClassChoice> from;
    QList<ClassChoice> targets;
    // If the read fails, any list not yet filled stays empty; the pass-out entry is added
    // regardless.
    DialogParts::read(*this, QStringLiteral("Could not read the classes"), [&] {
        from = m_model.fromChoices();
        targets = m_model.targetChoices();
    });
    for (const ClassChoice& each : from) {
        m_from->addItem(each.label, each.id);
    }
    for (const ClassChoice& each : targets) {
        m_target->addItem(each.label, each.id);
    }
    // The passOut value rides as item data, so chosenId hands it to setTarget like any class id.
    m_target->addItem(QStringLiteral("Pass out (they have finished school)"),
                      PromoteDialogModel::passOut);
    // The given from-class is preselected. An id not in the list makes findData return -1, which
    // leaves the placeholder.
    m_from->setCurrentIndex(m_model.from() ? m_from->findData(*m_model.from()) : -1);
    // The target always starts unchosen, so the user must pick a class or pass-out.
    m_target->setCurrentIndex(-1);
}

void PromoteDialog::choose(const std::function<void()>& change) {
    clearError();
    DialogParts::read(*this, notCounted, change);
    refresh();
}

void PromoteDialog::refresh() {
    setTitle(m_model.title());
    if (QPushButton* primary = primaryButton()) {
        primary->setText(m_model.primaryText());
    }
    setPrimaryEnabled(m_model.canRun());
    const bool passOut = m_model.isPassOut();
    // The last day is asked for only when passing out.
    m_lastDayField->setVisible(passOut);
    m_info->setTitle(m_model.infoTitle());
    m_info->setText(m_model.infoText());
    m_nobody->setVisible(m_model.isClassEmpty());
    // Reason and approval show only when the model asks for approval.
    const bool asks = m_model.asksApproval();
    m_reasonField->setVisible(asks);
    m_approval->setVisible(asks);
    growToFit();
}

void PromoteDialog::run() {
    if (m_model.isDone()) {
        return;
    }
    // The class boxes and approval are locked while the model runs and unlocked afterwards,
    // whatever the result.
    for (QWidget* input : std::initializer_list<QWidget*>{m_from, m_target, m_approval}) {
        input->setEnabled(false);
    }
    // The failure title comes from the model, so it can match the chosen target.
    const bool done = attempt(m_model.failureTitle(), [this] { m_outcome = m_model.run(); });
    for (QWidget* input : std::initializer_list<QWidget*>{m_from, m_target, m_approval}) {
        input->setEnabled(true);
    }
    // On failure the dialog stays open with its inputs usable.
    if (!done) {
        return;
    }
    if (m_outcome.passedOut) {
        const PromoteDialogModel::Notice notice =
            PromoteDialogModel::noticeFor(*m_outcome.passedOut);
        // The notice goes over the parent because this dialog closes right after.
        WindowNotice::showOver(parentWidget(), InfoBarSeverity::success, notice.title, notice.text);
    }
    accept();
}

std::optional<int> showPromoteDialog(QWidget* parent, AppScope& scope,
                                     std::optional<qint64> fromClassId) {
    PromoteDialog dialog(scope, fromClassId, parent);
    // exec's result is not used; the caller learns what happened from the outcome alone.
    dialog.exec();
    return dialog.outcome().moved;
}

}  // namespace nivora
