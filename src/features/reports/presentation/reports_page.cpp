/*
 * The reports page: header buttons, an export result bar, the controls card, and a stack that
 * shows either a failure bar or the preview. reload runs the model and then either keeps the table
 * and shows the preview, or drops the table and shows the error; the exports are enabled by the
 * outcome. Request changes resync the card, and changes to the charge names, classes and students
 * refill its lists. The two exports act only on a kept, non-empty table and report through
 * showExported.
 */
#include "features/reports/presentation/reports_page.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/printing/print_page_size.h"
#include "core/utils/app_exception.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/page_stack.h"
#include "features/fees/data/fee_providers.h"
#include "features/reports/data/report_providers.h"
#include "features/reports/presentation/report_controls_card.h"
#include "features/reports/presentation/report_preview.h"
#include "features/students/data/student_providers.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace nivora {

ReportsPage::ReportsPage(AppScope& scope, QWidget* parent)
    : ProviderPage(QStringLiteral("Owner Reports"), parent),
      m_scope(scope),
      m_model(scope.core(), scope.students(), scope.fees(), scope.reports()),
      m_controls(new ReportControlsCard(m_model, scope.reports().reportRequestProvider)),
      m_content(new QStackedWidget),
      m_failure(new InfoBar(InfoBarSeverity::error, QStringLiteral("Could not run this report"))),
      m_failurePage(new QWidget),
      m_preview(new ReportPreview),
      m_exportedRow(new QWidget),
      m_exported(new InfoBar(InfoBarSeverity::success, QString())),
      m_refresh(new QPushButton(QStringLiteral("Refresh"))),
      m_print(new QPushButton(QStringLiteral("Print / PDF"))),
      m_csv(new QPushButton(QStringLiteral("Export CSV"))) {
    for (QPushButton* button : {m_refresh, m_print, m_csv}) {
        addToHeader(button);
    }

    m_failure->setLongLayout(true);
    auto* failureColumn = new QVBoxLayout(m_failurePage);
    failureColumn->setContentsMargins(0, 0, 0, 0);
    failureColumn->addWidget(m_failure);
    // The stretch keeps the failure bar at the top of its page.
    failureColumn->addStretch(1);
    m_content->addWidget(m_failurePage);
    m_content->addWidget(m_preview);
    m_content->setCurrentWidget(m_preview);

    // The bar and the gap under it come and go together.
    m_exported->setClosable(true);
    auto* exportedColumn = new QVBoxLayout(m_exportedRow);
    // The bottom margin of 12 is the gap that hides along with the bar.
    exportedColumn->setContentsMargins(0, 0, 0, 12);
    exportedColumn->addWidget(m_exported);
    m_exportedRow->hide();
    // Closing the bar hides the whole row, gap included.
    connect(m_exported, &InfoBar::closed, m_exportedRow, &QWidget::hide);

    column()->addWidget(m_exportedRow);
    column()->addWidget(m_controls);
    column()->addSpacing(12);
    column()->addWidget(m_content, 1);

    ReportProviders& reports = scope.reports();
    follow(reports.reportTableProvider);
    // A direct connection, so the card shows the new request while the change is still being
    // handled.
    connect(&reports.reportRequestProvider, &ProviderBase::changed, m_controls,
            &ReportControlsCard::sync);
    // The lists the inputs offer, filled again after they change.
    connect(&scope.fees().chargeNamesProvider, &ProviderBase::changed, m_controls,
            &ReportControlsCard::refillCharges, Qt::QueuedConnection);
    connect(&scope.core().classListProvider, &ProviderBase::changed, m_controls,
            &ReportControlsCard::refillClasses, Qt::QueuedConnection);
    // Student labels draw on both the student list and the classes by id, so a change in either
    // refills the picker.
    for (ProviderBase* students : std::initializer_list<ProviderBase*>{
             &scope.students().studentListProvider, &scope.core().classesByIdProvider}) {
        connect(students, &ProviderBase::changed, m_controls, &ReportControlsCard::refillStudents,
                Qt::QueuedConnection);
    }

    connect(m_refresh, &QPushButton::clicked, this,
            [this] { m_scope.reports().reportTableProvider.invalidate(); });
    connect(m_print, &QPushButton::clicked, this, &ReportsPage::exportPdf);
    connect(m_csv, &QPushButton::clicked, this, &ReportsPage::exportCsv);
    // The exports stay off until a report has run.
    m_print->setEnabled(false);
    m_csv->setEnabled(false);
}

void ReportsPage::setSavePathPicker(PdfPreviewPane::SavePathPicker picker) {
    m_savePathPicker = std::move(picker);
}

void ReportsPage::reload() {
    // The button is off only while the run in between takes place.
    m_refresh->setEnabled(false);
    const ReportsPageModel::Outcome outcome = m_model.run();
    m_refresh->setEnabled(true);
    if (outcome.failed()) {
        // The inputs stay usable; the exports wait for a report that ran.
        m_table.reset();
        m_failure->setText(outcome.error);
        m_content->setCurrentWidget(m_failurePage);
    } else {
        m_table = outcome.table;
        m_preview->setTable(*m_table);
        m_content->setCurrentWidget(m_preview);
    }
    m_print->setEnabled(outcome.canExport());
    m_csv->setEnabled(outcome.canExport());
}

void ReportsPage::exportCsv() {
    // Nothing happens without a kept table that has rows.
    if (!m_table || m_table->isEmpty()) {
        return;
    }
    try {
        // saveCsv's returned text goes into the success bar, and a thrown error's sentence goes
        // into the failure bar.
        showExported(false, m_model.saveCsv(*m_table));
    } catch (const std::exception& error) {
        showExported(true, AppException::sentenceOf(error));
    }
}

void ReportsPage::exportPdf() {
    // The pane needs a PageStack ancestor to be pushed on; without one nothing happens.
    PageStack* routes = PageStack::of(this);
    if (!m_table || m_table->isEmpty() || routes == nullptr) {
        return;
    }
    // The other sizes lay the report out again when they are chosen.
    std::optional<ReportsPageModel::FirstPdf> made;
    try {
        made = m_model.firstPdf(*m_table);
    } catch (const std::exception& error) {
        // A failed first PDF shows the error and pushes no pane.
        showExported(true, AppException::sentenceOf(error));
        return;
    }
    const QByteArray bytes = made->bytes;
    const PdfPageFormat first = made->page;
    // The builder holds copies of the bytes, the first page format, the table and the model;
    // asking for the first page returns the bytes already made, and any other paper renders again.
    auto build = [bytes, first, table = *m_table, model = m_model](const PdfPageFormat& paper) {
        return paper == first ? bytes : model.pdf(table, paper);
    };
    auto* pane =
        new PdfPreviewPane(m_table->title, build, first, PrintPageSize::pageFormatChoices(),
                           m_model.pdfFileName(*m_table));
    // A save-path picker is passed on only when one was set.
    if (m_savePathPicker) {
        pane->setSavePathPicker(m_savePathPicker);
    }
    // Closing the pane pops it off the stack, back to this page.
    connect(pane, &PdfPreviewPane::closeRequested, routes, &PageStack::pop);
    // The previous export result is hidden before the page is left.
    m_exportedRow->hide();
    routes->push(pane);
}

void ReportsPage::showExported(bool failed, const QString& text) {
    // The severity and the title both follow `failed`.
    m_exported->show(failed ? InfoBarSeverity::error : InfoBarSeverity::success,
                     failed ? QStringLiteral("Export failed") : QStringLiteral("Saved"), text);
    // The bar and its row are both made visible, since closing the bar hid the row.
    m_exported->setVisible(true);
    m_exportedRow->show();
}

}  // namespace nivora
