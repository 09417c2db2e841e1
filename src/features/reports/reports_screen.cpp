#include "features/reports/reports_screen.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/printing/print_page_size.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/page_stack.h"
#include "core/widgets/themed_label.h"
#include "features/fees/data/fee_providers.h"
#include "features/reports/data/report_providers.h"
#include "features/reports/presentation/report_controls_card.h"
#include "features/reports/presentation/report_preview.h"
#include "features/students/data/student_providers.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace nivora {

ReportsScreen::ReportsScreen(AppScope& scope, QWidget* parent)
    : QWidget(parent),
      m_scope(scope),
      m_model(scope.core(), scope.students(), scope.fees(), scope.reports()),
      m_pages(nullptr),
      m_controls(new ReportControlsCard(m_model, scope.reports().reportRequestProvider)),
      m_content(new QStackedWidget),
      m_failure(new InfoBar(InfoBarSeverity::error, QStringLiteral("Could not run this report"))),
      m_failurePage(new QWidget),
      m_preview(new ReportPreview),
      m_exported(new InfoBar(InfoBarSeverity::success, QString())),
      m_refresh(new QPushButton(QStringLiteral("Refresh"))),
      m_print(new QPushButton(QStringLiteral("Print / PDF"))),
      m_csv(new QPushButton(QStringLiteral("Export CSV"))) {
    m_failure->setLongLayout(true);
    auto* failureColumn = new QVBoxLayout(m_failurePage);
    failureColumn->setContentsMargins(0, 0, 0, 0);
    failureColumn->addWidget(m_failure);
    failureColumn->addStretch(1);
    m_content->addWidget(m_failurePage);
    m_content->addWidget(m_preview);
    m_content->setCurrentWidget(m_preview);

    m_exported->setClosable(true);
    // The bar and the gap under it come and go together.
    auto* exportedRow = new QWidget;
    auto* exportedColumn = new QVBoxLayout(exportedRow);
    exportedColumn->setContentsMargins(0, 0, 0, 12);
    exportedColumn->addWidget(m_exported);
    exportedRow->hide();
    connect(m_exported, &InfoBar::closed, exportedRow, &QWidget::hide);

    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    column->addWidget(header());
    column->addSpacing(12);
    column->addWidget(exportedRow);
    column->addWidget(m_controls);
    column->addSpacing(12);
    column->addWidget(m_content, 1);

    m_pages = new PageStack(page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);

    ReportProviders& reports = scope.reports();
    connect(&reports.reportRequestProvider, &ProviderBase::changed, this,
            [this] { m_controls->sync(); });
    connect(&reports.reportTableProvider, &ProviderBase::changed, this,
            &ReportsScreen::tableChanged);
    // The lists the inputs offer, filled again after they change.
    connect(&scope.fees().chargeNamesProvider, &ProviderBase::changed, m_controls,
            &ReportControlsCard::refillCharges, Qt::QueuedConnection);
    connect(&scope.core().classListProvider, &ProviderBase::changed, m_controls,
            &ReportControlsCard::refillClasses, Qt::QueuedConnection);
    for (ProviderBase* students : std::initializer_list<ProviderBase*>{
             &scope.students().studentListProvider, &scope.core().classesByIdProvider}) {
        connect(students, &ProviderBase::changed, m_controls, &ReportControlsCard::refillStudents,
                Qt::QueuedConnection);
    }

    connect(m_refresh, &QPushButton::clicked, this,
            [this] { m_scope.reports().reportTableProvider.invalidate(); });
    connect(m_print, &QPushButton::clicked, this, &ReportsScreen::exportPdf);
    connect(m_csv, &QPushButton::clicked, this, &ReportsScreen::exportCsv);
    m_print->setEnabled(false);
    m_csv->setEnabled(false);
}

QWidget* ReportsScreen::header() {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(
        new ThemedLabel(QStringLiteral("Owner Reports"), TextStyle::title, ThemeColor::text), 1);
    for (QPushButton* button : {m_refresh, m_print, m_csv}) {
        row->addWidget(button);
    }
    return bar;
}

void ReportsScreen::setSavePathPicker(PdfPreviewPane::SavePathPicker picker) {
    m_savePathPicker = std::move(picker);
}

void ReportsScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_stale) {
        reload();
    }
}

void ReportsScreen::tableChanged() {
    m_stale = true;
    // One run for every change made in one go (a kind and its grouping, a fee write that
    // refreshes several lists), and none while the page is out of sight.
    if (isVisible() && !m_reloadPending) {
        m_reloadPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_reloadPending = false;
                if (isVisible() && m_stale) {
                    reload();
                }
            },
            Qt::QueuedConnection);
    }
}

void ReportsScreen::reload() {
    m_stale = false;
    m_refresh->setEnabled(false);
    const ReportsPageModel::Outcome outcome = m_model.run();
    m_refresh->setEnabled(true);
    if (outcome.failed()) {
        // The inputs stay usable, and the last table is kept for nothing: exports need a
        // report that ran.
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

void ReportsScreen::exportCsv() {
    if (!m_table || m_table->isEmpty()) {
        return;
    }
    try {
        showExported(false, m_model.saveCsv(*m_table));
    } catch (const std::exception& error) {
        showExported(true, ReportsPageModel::describe(error));
    }
}

void ReportsScreen::exportPdf() {
    if (!m_table || m_table->isEmpty()) {
        return;
    }
    QByteArray bytes;
    try {
        bytes = m_model.pdf(*m_table);
    } catch (const std::exception& error) {
        showExported(true, ReportsPageModel::describe(error));
        return;
    }
    // A report is laid out on A4 alone; the preview prints and saves it as it is.
    const PrintPageSize a4(PrintPageSize::a4);
    auto* pane = new PdfPreviewPane(
        m_table->title, [bytes](const PdfPageFormat&) { return bytes; }, a4.pageFormat(),
        {{a4.label(), a4.pageFormat()}}, m_model.pdfFileName(*m_table));
    if (m_savePathPicker) {
        pane->setSavePathPicker(m_savePathPicker);
    }
    connect(pane, &PdfPreviewPane::closeRequested, m_pages, &PageStack::pop);
    m_exported->parentWidget()->hide();
    m_pages->push(pane);
}

void ReportsScreen::showExported(bool failed, const QString& text) {
    m_exported->show(failed ? InfoBarSeverity::error : InfoBarSeverity::success,
                     failed ? QStringLiteral("Export failed") : QStringLiteral("Saved"), text);
    m_exported->setVisible(true);
    m_exported->parentWidget()->show();
}

}  // namespace nivora
