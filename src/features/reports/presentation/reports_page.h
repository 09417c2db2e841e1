#pragma once

#include "core/utils/report_table.h"
#include "core/widgets/pdf_preview_pane.h"
#include "core/widgets/provider_page.h"
#include "features/reports/data/reports_page_model.h"

#include <optional>

class QPushButton;
class QStackedWidget;

namespace nivora {

class AppScope;
class InfoBar;
class ReportControlsCard;
class ReportPreview;

// The body of the "Owner Reports" page: the inputs of the current report in the card "Report",
// the report's table under it (or why it could not be run), and in the header Refresh,
// Print / PDF and Export CSV. Every change of an input runs the report again at once, as does
// any write that changes fees, students or expenses while the page is shown; a page out of
// sight runs it when it is next shown. The PDF opens in the print preview pushed over the page
// (the routes of the ReportsScreen it stands in), from which it is printed or saved; the CSV is
// written into the storage folder.
class ReportsPage : public ProviderPage {
    Q_OBJECT

public:
    explicit ReportsPage(AppScope& scope, QWidget* parent = nullptr);

    void reload() override;

    const ReportsPageModel& model() const { return m_model; }
    ReportControlsCard* controls() const { return m_controls; }
    ReportPreview* preview() const { return m_preview; }
    // "Could not run this report", shown in place of the table.
    InfoBar* failureBar() const { return m_failure; }
    // "Saved" or "Export failed".
    InfoBar* exportBar() const { return m_exported; }
    QPushButton* refreshButton() const { return m_refresh; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* csvButton() const { return m_csv; }
    // Where the print preview asks to save the PDF (tests answer with a path of their own).
    void setSavePathPicker(PdfPreviewPane::SavePathPicker picker);

private:
    void exportCsv();
    void exportPdf();
    void showExported(bool failed, const QString& text);

    AppScope& m_scope;
    ReportsPageModel m_model;
    ReportControlsCard* m_controls;
    QStackedWidget* m_content;
    InfoBar* m_failure;
    QWidget* m_failurePage;
    ReportPreview* m_preview;
    QWidget* m_exportedRow;
    InfoBar* m_exported;
    QPushButton* m_refresh;
    QPushButton* m_print;
    QPushButton* m_csv;
    PdfPreviewPane::SavePathPicker m_savePathPicker;
    std::optional<ReportTable> m_table;
};

}  // namespace nivora
