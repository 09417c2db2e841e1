#pragma once

#include "core/academics/class_choices.h"
#include "core/printing/pdf_page_format.h"
#include "core/utils/pdf_export_service.h"
#include "core/utils/report_table.h"
#include "features/reports/domain/group_by.h"
#include "features/reports/domain/report_control.h"
#include "features/reports/domain/report_request.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace nivora {

class CoreProviders;
class FeeProviders;
class ReportProviders;
class StudentProviders;

// What the reports page shows and does, without a widget: the inputs the chosen report asks
// for and the choices each offers, the student picker's labels, the table of the current
// request or the sentence of its failure, and the two exports. The request itself lives in
// reportRequestProvider; the page changes it through its setters.
class ReportsPageModel {
public:
    // One student the picker offers.
    struct StudentChoice {
        qint64 id = 0;
        // "Ali Raza  ·  GR 101  ·  One - A"; parts that are empty are left out.
        QString label;

        bool operator==(const StudentChoice&) const = default;
    };

    // The current request's table, or why it could not be made.
    struct Outcome {
        std::optional<ReportTable> table;
        // The failure's text, for the bar "Could not run this report".
        QString error;

        bool failed() const { return !table.has_value(); }
        // Both exports need a table with rows.
        bool canExport() const { return table && !table->isEmpty(); }
    };

    ReportsPageModel(CoreProviders& core, StudentProviders& students, FeeProviders& fees,
                     ReportProviders& reports);

    const ReportRequest& request() const;

    // Whether the page shows the input for the current kind.
    bool shows(ReportControl control) const;
    // The Group by box is shown for a kind that offers a grouping besides none.
    bool showsGrouping() const;
    QList<GroupBy> groupings() const;
    // The request's grouping when the kind offers it, else none.
    GroupBy shownGrouping() const;

    // The students of the roster as the students page filters it, by label; empty while the
    // roster cannot be read.
    QList<StudentChoice> studentChoices() const;
    // The label of the chosen student, "" when none is chosen or the roster does not list them.
    QString chosenStudentLabel() const;
    // Every charge ever billed, alphabetical; empty while the list cannot be read.
    QStringList chargeNames() const;
    // Every class of every session, in the school's order, naming the session where two read
    // alike; empty while the list cannot be read.
    QList<ClassChoice> classChoices() const;

    // Runs the current request, or gives the table it last made; a failure is caught and told.
    Outcome run() const;

    // Writes the table as a CSV file into the storage folder, replacing one of the same name,
    // and returns its full path. Throws AppException (ExportException when the file cannot be
    // written).
    QString saveCsv(const ReportTable& table) const;
    // The table as a PDF on the paper, with the school's letterhead and logo as stored now.
    // Throws AppException (PdfException when the logo is no picture or the document cannot be
    // made).
    QByteArray pdf(const ReportTable& table, const PdfPageFormat& paper) const;
    struct FirstPdf {
        QByteArray bytes;
        PdfPageFormat page;
    };
    // The table on A4, upright or turned as its columns need, and that page: the preview and
    // the printer start on the paper the report is laid out on. The table is measured once.
    FirstPdf firstPdf(const ReportTable& table) const;
    // The PDF's file name: the table's file stem for today and ".pdf".
    QString pdfFileName(const ReportTable& table) const;

private:
    PdfExportService exportService() const;

    CoreProviders& m_core;
    StudentProviders& m_students;
    FeeProviders& m_fees;
    ReportProviders& m_reports;
};

}  // namespace nivora
