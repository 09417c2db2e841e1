/*
 * Backs the reports page by reading app-wide providers. The current request decides which controls
 * and groupings show, while the student, charge and class lists feed the pickers and fall back to
 * empty when reading them throws. run() reads the report table provider and turns an exception
 * into a message instead of letting it escape. The export helpers save CSV into the storage
 * directory and build PDFs with the school profile and logo, the first PDF being laid out for A4.
 */
#include "features/reports/data/reports_page_model.h"

#include "core/core_providers.h"
#include "core/printing/print_page_size.h"
#include "core/settings/school_profile_repository.h"
#include "core/utils/app_exception.h"
#include "core/utils/csv_export_service.h"
#include "core/utils/logo_picker.h"
#include "core/utils/pdf_export_service.h"
#include "features/fees/data/fee_providers.h"
#include "features/reports/data/report_providers.h"
#include "features/reports/domain/report_kind.h"
#include "features/students/data/student_providers.h"

namespace nivora {

ReportsPageModel::ReportsPageModel(CoreProviders& core, StudentProviders& students,
                                   FeeProviders& fees, ReportProviders& reports)
    : m_core(core), m_students(students), m_fees(fees), m_reports(reports) {}

const ReportRequest& ReportsPageModel::request() const {
    return m_reports.reportRequestProvider.read();
}

bool ReportsPageModel::shows(ReportControl control) const {
    return request().kind.asks(control);
}

bool ReportsPageModel::showsGrouping() const {
    // A single grouping leaves nothing to choose, so the control shows only when there are two or
    // more.
    return groupings().size() >= 2;
}

QList<GroupBy> ReportsPageModel::groupings() const {
    return request().kind.groupings();
}

GroupBy ReportsPageModel::shownGrouping() const {
    const ReportRequest& current = request();
    // A grouping kept in the request from another report kind shows as none when the current kind
    // does not offer it.
    return current.kind.offers(current.groupBy) ? current.groupBy : GroupBy(GroupBy::none);
}

QList<ReportsPageModel::StudentChoice> ReportsPageModel::studentChoices() const {
    QList<Student> students;
    try {
        students = m_students.studentListProvider.read();
    } catch (const std::exception&) {
        return {};
    }
    const QMap<qint64, SchoolClass>& classes = m_core.classesByIdProvider.read();
    QList<StudentChoice> choices;
    choices.reserve(students.size());
    for (const Student& student : students) {
        const auto schoolClass = classes.find(student.classId());
        QStringList parts{student.fullName(), QStringLiteral("GR ") + student.grNo(),
                          schoolClass == classes.end() ? QString() : schoolClass->label()};
        // Blank parts are dropped, such as the class of a student whose class id is not in the
        // map, so no empty separators appear.
        parts.removeAll(QString());
        // A student without an id is listed with id 0.
        choices.append({student.id().value_or(0), parts.join(QStringLiteral("  \u00b7  "))});
    }
    return choices;
}

QString ReportsPageModel::chosenStudentLabel() const {
    const std::optional<qint64> chosen = request().studentId;
    if (!chosen) {
        return {};
    }
    // This rebuilds the whole student list to find one label. An id no longer listed gives an
    // empty label.
    for (const StudentChoice& choice : studentChoices()) {
        if (choice.id == *chosen) {
            return choice.label;
        }
    }
    return {};
}

QStringList ReportsPageModel::chargeNames() const {
    try {
        return m_fees.chargeNamesProvider.read();
    } catch (const std::exception&) {
        return {};
    }
}

QList<ClassChoice> ReportsPageModel::classChoices() const {
    try {
        return ClassChoices::of(m_core.classListProvider.read(), m_core.sessionListProvider.read());
    } catch (const std::exception&) {
        return {};
    }
}

ReportsPageModel::Outcome ReportsPageModel::run() const {
    try {
        return {m_reports.reportTableProvider.read(), {}};
    } catch (const std::exception& error) {
        // An error comes back as a sentence with no table, for the page to show in place of rows.
        return {std::nullopt, AppException::sentenceOf(error)};
    }
}

QString ReportsPageModel::saveCsv(const ReportTable& table) const {
    return CsvExportService().save(table, m_core.storageDirectoryProvider.read(),
                                   m_core.clock().today());
}

PdfExportService ReportsPageModel::exportService() const {
    // The profile and logo are loaded afresh each time a PDF is built.
    const SchoolProfile profile = m_core.schoolProfileRepositoryProvider.read()->load();
    std::optional<QByteArray> logo =
        LogoPicker::readBytes(profile.logoPath, m_core.storageDirectoryProvider.read());
    return PdfExportService(profile, std::move(logo));
}

QByteArray ReportsPageModel::pdf(const ReportTable& table, const PdfPageFormat& paper) const {
    return exportService().build(table, paper);
}

ReportsPageModel::FirstPdf ReportsPageModel::firstPdf(const ReportTable& table) const {
    // The layout is chosen from the table itself for A4, and the page it settles on is returned
    // with the bytes.
    const PdfExportService::Layout layout =
        PdfExportService::layoutFor(table, PrintPageSize(PrintPageSize::a4).pageFormat());
    return {exportService().build(table, layout), layout.page};
}

QString ReportsPageModel::pdfFileName(const ReportTable& table) const {
    return table.fileStem(m_core.clock().today()) + QStringLiteral(".pdf");
}

}  // namespace nivora
