/*
 * Shows one challan's instalment plan in a dialog whose body is chosen after the model loads: a
 * line saying the challan is settled, a form to agree a new plan, or the agreed plan with its
 * totals and each instalment's status. The form writes its count, first due date and note straight
 * into the model's fields and redraws a preview schedule from model.schedule() on every change.
 * "Agree plan" and "Cancel plan" run the model's write through attempt() and accept the dialog
 * only when it succeeds. showInstallmentPlanDialog reports whether one of those writes was
 * accepted.
 */
#include "features/fees/presentation/installment_plan_dialog.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/fmt.h"
#include "core/widgets/flat_layout.h"
#include "core/widgets/kpi_tile.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/line_list.h"
#include "core/widgets/money_text.h"
#include "core/widgets/pill_tone.h"
#include "core/widgets/status_pill.h"
#include "core/widgets/themed_label.h"
#include "features/fees/data/fee_providers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <initializer_list>
#include <optional>
#include <utility>

namespace nivora {

namespace {

constexpr int numberWidth = 96;
constexpr int pillGap = 10;
constexpr int pillWidth = 92;

// Paid, part-paid and overdue each get their own tone; due and upcoming fall through to neutral.
PillTone toneOf(InstallmentStatus status) {
    switch (status) {
        case InstallmentStatus::paid:
            return PillTone::success;
        case InstallmentStatus::partial:
            return PillTone::info;
        case InstallmentStatus::overdue:
            return PillTone::danger;
        case InstallmentStatus::due:
        case InstallmentStatus::upcoming:
            break;
    }
    return PillTone::neutral;
}

// One line per instalment: its number, its due date, its amount and, when given, its status.
QWidget* scheduleTable(const QList<Installment>& installments,
                       const QList<InstallmentStatus>& statuses) {
    auto* table = new QWidget;
    table->setObjectName(QStringLiteral("schedule"));
    QVBoxLayout* column = FlatLayout::column(table, 0);
    // The total is passed with each instalment's sequence so numberText can place it among all of
    // them.
    const int count = static_cast<int>(installments.size());
    for (int index = 0; index < count; ++index) {
        const Installment& installment = installments.at(index);
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("instalment%1").arg(index));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 3, 0, 3);
        row->setSpacing(0);
        auto* number =
            new ThemedLabel(InstallmentPlanDialogModel::numberText(installment.seq, count),
                            TextStyle::caption, ThemeColor::textSecondary);
        number->setFixedWidth(numberWidth);
        row->addWidget(number);
        auto* due = new ThemedLabel(Fmt::date(installment.dueDate));
        due->setObjectName(QStringLiteral("due"));
        // The due date takes the spare width, which pushes the amount, and the pill after it, to
        // the right edge.
        row->addWidget(due, 1);
        auto* amount = new MoneyText(installment.amount);
        amount->setObjectName(QStringLiteral("amount"));
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(amount);
        // A status list shorter than the instalments, or empty as in the form's preview, leaves
        // those rows without a pill.
        if (index < statuses.size()) {
            row->addSpacing(pillGap);
            auto* pill = new StatusPill(statuses.at(index).label(), toneOf(statuses.at(index)));
            pill->setObjectName(QStringLiteral("status"));
            pill->setFixedWidth(pillWidth);
            row->addWidget(pill);
        }
        column->addWidget(line);
    }
    return table;
}

}  // namespace

InstallmentPlanDialog::InstallmentPlanDialog(InstallmentPlanDialogModel model, QWidget* parent)
    : ContentDialog(parent), m_model(std::move(model)) {
    setTitle(m_model.title());
    setMaximumDialogWidth(520);
    // Set before loading, so even a failed load leaves a way to close.
    setCloseButton(QStringLiteral("Close"));
    if (!load(QStringLiteral("Could not load the plan"), [this] { m_model.load(); })) {
        // Nothing to show or change: only "Close" is offered.
        return;
    }
    // The model decides the view from what it loaded, so exactly one body is built.
    switch (m_model.view()) {
        case InstallmentPlanDialogModel::View::settled:
            setBody(buildSettled());
            break;
        case InstallmentPlanDialogModel::View::form:
            setBody(buildForm());
            setPrimaryButton(QStringLiteral("Agree plan"));
            connect(this, &ContentDialog::primaryClicked, this, &InstallmentPlanDialog::agree);
            // m_count exists only once buildForm() has run, so focus is given after the body is
            // set.
            m_count->setFocus();
            break;
        case InstallmentPlanDialogModel::View::plan:
            setBody(buildPlanView());
            // Never the default: Enter does not cancel a plan.
            setSecondaryButton(QStringLiteral("Cancel plan"));
            connect(this, &ContentDialog::secondaryClicked, this,
                    &InstallmentPlanDialog::cancelPlan);
            break;
    }
}

QWidget* InstallmentPlanDialog::buildSettled() {
    auto* text = new ThemedLabel(QStringLiteral("This challan is already settled."),
                                 TextStyle::body, ThemeColor::textSecondary);
    text->setObjectName(QStringLiteral("settled"));
    text->setAlignment(Qt::AlignCenter);
    // Centred in an area about 80 high: margins, which the dialog's measure counts.
    auto* area = new QWidget;
    FlatLayout::column(area, 0)->addWidget(text);
    // 30 above and 30 below around one line of text give the roughly 80-high area.
    area->layout()->setContentsMargins(0, 30, 0, 30);
    return area;
}

QWidget* InstallmentPlanDialog::buildForm() {
    auto* body = new QWidget;
    QVBoxLayout* column = FlatLayout::column(body, 12);

    auto* spread =
        new ThemedLabel(m_model.spreadText(), TextStyle::caption, ThemeColor::textSecondary);
    spread->setObjectName(QStringLiteral("spread"));
    spread->setWordWrap(true);
    column->addWidget(spread);

    m_count = new QComboBox;
    m_count->setObjectName(QStringLiteral("count"));
    // The box lists every count from fewest to most inclusive, each item carrying its number.
    for (int count = InstallmentPlanDialogModel::fewest; count <= InstallmentPlanDialogModel::most;
         ++count) {
        m_count->addItem(InstallmentPlanDialogModel::countLabel(count), count);
    }
    // If the model's count lay outside that range, findData would give -1 and the box would show
    // nothing.
    m_count->setCurrentIndex(m_count->findData(m_model.count));
    // Connected after the first selection, so setting up the box does not write back or redraw.
    connect(m_count, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_model.count = m_count->itemData(index).toInt();
        refreshSchedule();
    });

    const QDate today = m_model.today();
    m_firstDue = new QDateEdit(m_model.firstDue);
    m_firstDue->setObjectName(QStringLiteral("firstDue"));
    m_firstDue->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_firstDue->setCalendarPopup(true);
    // The first due date may be set from one year before the model's today to five years after it.
    m_firstDue->setDateRange(today.addYears(-1), today.addYears(5));
    connect(m_firstDue, &QDateEdit::dateChanged, this, [this](QDate date) {
        m_model.firstDue = date;
        refreshSchedule();
    });

    auto* choices = new QWidget;
    auto* row = new QHBoxLayout(choices);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new LabelledField(QStringLiteral("Instalments"), m_count), 1, Qt::AlignTop);
    row->addWidget(new LabelledField(QStringLiteral("First one due"), m_firstDue), 1, Qt::AlignTop);
    column->addWidget(choices);

    m_note = new QLineEdit;
    m_note->setObjectName(QStringLiteral("note"));
    m_note->setPlaceholderText(QStringLiteral("What was agreed, and with whom"));
    // textEdited fires only on the user's typing, never on programmatic changes.
    connect(m_note, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.note = text; });
    column->addWidget(new LabelledField(QStringLiteral("Note"), m_note));

    // Holds the preview table, which refreshSchedule() replaces on every change.
    m_schedule = new LineList(0);
    column->addWidget(m_schedule);
    // Drawn once here so the form opens with the schedule for the model's starting choices.
    refreshSchedule();
    return body;
}

QWidget* InstallmentPlanDialog::buildPlanView() {
    auto* body = new QWidget;
    QVBoxLayout* column = FlatLayout::column(body, 0);

    auto* tiles = new QWidget;
    auto* row = new QHBoxLayout(tiles);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // Three fixed figures in order, each shown as a tile labelled and named by its label.
    const std::pair<QString, Money> figures[] = {
        {QStringLiteral("Agreed"), m_model.agreed()},
        {QStringLiteral("Paid so far"), m_model.paidSoFar()},
        {QStringLiteral("Behind"), m_model.behind()},
    };
    for (const auto& [label, amount] : figures) {
        auto* tile = new KpiTile(label, amount.format());
        tile->setObjectName(label);
        row->addWidget(tile, 1);
    }
    column->addWidget(tiles);

    if (m_model.plan()->note) {
        column->addSpacing(8);
        auto* note = new ThemedLabel(*m_model.plan()->note, TextStyle::caption, ThemeColor::text);
        note->setObjectName(QStringLiteral("note"));
        note->setWordWrap(true);
        column->addWidget(note);
    }
    column->addSpacing(12);
    QList<Installment> installments;
    QList<InstallmentStatus> statuses;
    // The model's pairs are split into two parallel lists, so each instalment's row gets the pill
    // at its own index.
    for (const auto& [installment, status] : m_model.statuses()) {
        installments.append(installment);
        statuses.append(status);
    }
    column->addWidget(scheduleTable(installments, statuses));
    return body;
}

void InstallmentPlanDialog::refreshSchedule() {
    // An empty status list gives the preview without pills; growToFit lets the dialog's height
    // follow the number of instalments.
    m_schedule->setLines({scheduleTable(m_model.schedule(), {})});
    growToFit();
}

void InstallmentPlanDialog::setInputsEnabled(bool enabled) {
    // The form's boxes, which the plan view and the first read have none of.
    for (QWidget* input : std::initializer_list<QWidget*>{m_count, m_firstDue, m_note}) {
        if (input != nullptr) {
            input->setEnabled(enabled);
        }
    }
}

void InstallmentPlanDialog::agree() {
    // On failure the dialog stays open with the form as it was; only a saved plan closes it.
    if (attempt(QStringLiteral("Not saved"), [this] { m_model.agree(); })) {
        accept();
    }
}

void InstallmentPlanDialog::cancelPlan() {
    if (attempt(QStringLiteral("Not cancelled"), [this] { m_model.cancelPlan(); })) {
        accept();
    }
}

bool showInstallmentPlanDialog(QWidget* parent, AppScope& scope, const Challan& challan) {
    InstallmentPlanDialog dialog(InstallmentPlanDialogModel(scope.core(), scope.fees(), challan),
                                 parent);
    // True only when a plan was agreed or cancelled; closing without either gives false.
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace nivora
