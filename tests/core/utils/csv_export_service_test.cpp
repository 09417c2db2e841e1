/*
 * Checks how report tables become CSV text and files. CsvEncoder::field quotes single fields and
 * guards typed text a spreadsheet would run. CsvExportService::build joins the notes, headers,
 * rows and total with CRLF behind a fixed three-byte prefix. CsvExportService::save writes that
 * text to a dated file named from the title. The save tests also cover failure: a blocked folder,
 * a folder in the file's place and a disk that fills mid-write each throw ExportException naming
 * the place, and leave the folder's listing as it was.
 */
#include "core/utils/csv_export_service.h"

#include "core/utils/csv_encoder.h"
#include "core/utils/export_exception.h"
#include "core/utils/report_table.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace nivora {
namespace {

// The three bytes every built text and saved file opens with, even an empty table's.
QByteArray bom() {
    return QByteArray("\xEF\xBB\xBF");
}

// A field as typed, and as the file holds it.
struct FieldCase {
    const char* field;
    const char* written;
};

// The array size is deduced, so each test lists its cases as a plain array; a failing case is
// reported with its typed field.
template <size_t count>
void expectWritten(const FieldCase (&cases)[count]) {
    for (const FieldCase& test : cases) {
        EXPECT_EQ(CsvEncoder::field(QString::fromUtf8(test.field)), QString::fromUtf8(test.written))
            << test.field;
    }
}

// Expected rule: a field is quoted only for a comma, a double quote, a carriage return, a line
// feed or a space at either end, with inner quotes doubled; empty text stays empty, not a pair of
// quotes.
TEST(CsvEncoder, QuotesOnlyTheFieldsThatNeedIt) {
    const FieldCase cases[] = {
        {"Ali Raza", "Ali Raza"},
        {"Rs. 2,500/-", "\"Rs. 2,500/-\""},
        {"He said \"paid\"", "\"He said \"\"paid\"\"\""},
        {" leading", "\" leading\""},
        {"trailing ", "\"trailing \""},
        {"two\nlines", "\"two\nlines\""},
        {"carriage\rreturn", "\"carriage\rreturn\""},
        {"", ""},
    };
    expectWritten(cases);
}

// Names, payees and references are typed at the desk; a spreadsheet must show them, not run
// them. The program's own amounts, counts, rates and dates are never formulas and stay as they
// are.
TEST(CsvEncoder, TypedTextThatASpreadsheetWouldRunIsWrittenAsText) {
    // The guard is an apostrophe put before the text, and quoting then applies to the guarded
    // text: "=SUM(A1,A2)" gains the apostrophe and, for its comma, the quotes. Text starting with
    // a minus stays as it is when it has the shape of the program's figures, such as "-1500" or
    // "-Rs. 500/-", but "-2+3" and "-A1" are guarded.
    const FieldCase cases[] = {
        // Typed by someone: a student, a father, a payee, a reference, a reason.
        {"=1+1", "'=1+1"},
        {"=HYPERLINK(\"http://x.example\",\"Fees\")",
         "\"'=HYPERLINK(\"\"http://x.example\"\",\"\"Fees\"\")\""},
        {"+cmd|' /C calc'!A0", "'+cmd|' /C calc'!A0"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1:A9)", "'@SUM(A1:A9)"},
        {"\t=1+1", "'\t=1+1"},
        {"\r=1+1", "\"'\r=1+1\""},
        {"=SUM(A1,A2)", "\"'=SUM(A1,A2)\""},
        {"-Rs. 500/- =1+1", "'-Rs. 500/- =1+1"},
        {"-A1", "'-A1"},
        {"+923001234567", "'+923001234567"},
        // Spaces before the sign: a spreadsheet that trims what it imports runs them alike.
        {" =1+1", "' =1+1"},
        {"   +cmd|' /C calc'!A0", "'   +cmd|' /C calc'!A0"},
        {"  -2+3", "'  -2+3"},
        {" @SUM(A1:A9)", "' @SUM(A1:A9)"},
        {" =SUM(A1,A2)", "\"' =SUM(A1,A2)\""},
        // Harmless where the sign stands.
        {"Ali - Raza", "Ali - Raza"},
        {"TRX-9", "TRX-9"},
        {" -1500", "\" -1500\""},
        {"   ", "\"   \""},
        // The program's own figures and dates.
        {"-Rs. 500/-", "-Rs. 500/-"},
        {"-Rs. 1,500/-", "\"-Rs. 1,500/-\""},
        {"-Rs. 166.67/-", "-Rs. 166.67/-"},
        {"-1500", "-1500"},
        {"-", "-"},
        {"67%", "67%"},
        {"7 challans", "7 challans"},
        {"15/05/2025", "15/05/2025"},
        {"05/04/2025 10:30 AM", "05/04/2025 10:30 AM"},
    };
    expectWritten(cases);
}

TEST(CsvExportService, WritesTheHeadersRowsAndTotalsAsTheSpreadsheetReadsThem) {
    ReportTable table;
    table.headers = {"A", "B"};
    table.rows = {{"1", "2"}};
    // With no title, notes or total the text is the prefix, the header line and the rows, joined
    // by CRLF with none after the last line.
    EXPECT_EQ(CsvExportService().build(table), bom() + "A,B\r\n1,2");

    table.title = "Fee Register";
    table.headers = {"Student", "Amount", "Note"};
    table.rows = {{"Ali Raza", "Rs. 2,500/-", ""}, {"Sara \"Khan\"", "Rs. 900/-"}, {"Bilal"}};
    table.total = QStringList{"Total", "Rs. 3,400/-", ""};
    table.numericColumns = {1};
    table.groupColumn = 0;
    table.sources = {"Current data", "2024-25"};
    // The title, sources, numeric and group columns leave no mark in the text; the short third row
    // is written as it stands, not padded to three fields.
    EXPECT_EQ(CsvExportService().build(table), bom() +
                                                   "Student,Amount,Note\r\n"
                                                   "Ali Raza,\"Rs. 2,500/-\",\r\n"
                                                   "\"Sara \"\"Khan\"\"\",Rs. 900/-\r\n"
                                                   "Bilal\r\n"
                                                   "Total,\"Rs. 3,400/-\",");
    // An empty table still yields the prefix.
    EXPECT_EQ(CsvExportService().build(ReportTable()), bom());
}

// A file handed on without the screen still says what the report leaves out.
TEST(CsvExportService, TheNotesOfAReportComeFirstEachOnALineOfItsOwn) {
    ReportTable table;
    table.headers = {"Date", "Amount"};
    table.rows = {{"05/03/2025", "Rs. 700/-"}};
    table.notes = {"2023-24 is not included: its archive file C:\\a.db is missing.",
                   "2022-23 is not included: its archive file C:\\b, old.db could not be read "
                   "(file is not a database)."};
    // The notes go before the headers, each through the same field rule, so the second is quoted
    // for its comma.
    EXPECT_EQ(CsvExportService().build(table),
              bom() +
                  "2023-24 is not included: its archive file C:\\a.db is missing.\r\n"
                  "\"2022-23 is not included: its archive file C:\\b, old.db could not be read "
                  "(file is not a database).\"\r\n"
                  "Date,Amount\r\n"
                  "05/03/2025,Rs. 700/-");
}

TEST(CsvExportService, SavesIntoTheFolderReplacingTheFileOfTheDay) {
    testing::TempFolder storage;
    const QString folder = storage.file(QStringLiteral("made/here"));
    ReportTable table;
    table.title = QStringLiteral("Expenses vs Collection");
    table.headers = {"Month"};
    table.rows = {{"Jan 2025"}};

    // The date is passed in, so the file name is fixed: the title's spaces become hyphens and the
    // date follows. The folder made/here does not exist yet and is made by the save.
    const QString path = CsvExportService().save(table, folder, QDate(2025, 3, 5));
    EXPECT_EQ(path, QDir::toNativeSeparators(
                        folder + QStringLiteral("/Expenses-vs-Collection-2025-03-05.csv")));
    table.rows.append({"Feb 2025"});
    // Saving again on the same day returns the same path and replaces the file rather than adding
    // a second one.
    EXPECT_EQ(CsvExportService().save(table, folder, QDate(2025, 3, 5)), path);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bom() + "Month\r\nJan 2025\r\nFeb 2025");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              QStringList{"Expenses-vs-Collection-2025-03-05.csv"});
}

TEST(CsvExportService, AFileThatCannotBeWrittenSaysWhereAndWhy) {
    testing::TempFolder storage;
    ReportTable table;
    table.title = QStringLiteral("Fee Register");
    table.headers = {"Challan"};
    // A file where the folder should be.
    const QString blocked = storage.file(QStringLiteral("blocked"));
    {
        QFile file(blocked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    try {
        // The folder's path runs through an existing file, so it cannot be made, and the message
        // speaks of the folder.
        CsvExportService().save(table, blocked + QStringLiteral("/inside"), QDate(2025, 3, 5));
        FAIL() << "saved into a file";
    } catch (const ExportException& error) {
        EXPECT_TRUE(
            error.message().startsWith(QStringLiteral("Could not save the CSV file: the folder ")))
            << error.message().toStdString();
    }

    // A folder where the file should be.
    const QString folder = storage.file(QStringLiteral("taken"));
    const QString path = folder + QStringLiteral("/Fee-Register-2025-03-05.csv");
    // mkpath makes a folder at the exact path the file would take.
    ASSERT_TRUE(QDir().mkpath(path));
    try {
        CsvExportService().save(table, folder, QDate(2025, 3, 5));
        FAIL() << "saved over a folder";
    } catch (const ExportException& error) {
        EXPECT_TRUE(error.message().startsWith(
            QStringLiteral("Could not save the CSV file %1: ").arg(QDir::toNativeSeparators(path))))
            << error.message().toStdString();
    }
    // The refused save leaves that folder in place.
    EXPECT_TRUE(QFileInfo(path).isDir());
}

// A disk that fills up in the middle of the file: the save says so, and no file of the report's
// name is left to be taken for the whole report; one saved before stays as it was.
TEST(CsvExportService, ASaveCutShortByAFullDiskLeavesNoFileOfThatName) {
    const QString stem = QStringLiteral("Fee-Register-2025-03-05.csv");
    struct Case {
        // A short report, and one longer than any buffer on the way to the disk.
        int rows;
        bool savedBefore;
    };
    // With 256 bytes allowed, both sizes overflow: twenty rows of about twenty bytes each, plus
    // the header line and prefix, already pass four hundred.
    for (const Case& test :
         {Case{20, false}, Case{20, true}, Case{2000, false}, Case{2000, true}}) {
        SCOPED_TRACE(::testing::Message()
                     << test.rows << " rows, saved before: " << test.savedBefore);
        ReportTable table;
        table.title = QStringLiteral("Fee Register");
        table.headers = {"Challan", "Student"};
        for (int row = 0; row < test.rows; ++row) {
            table.rows.append({QStringLiteral("QV-2505-%1").arg(row), QStringLiteral("Ali Raza")});
        }
        testing::TempFolder storage;
        if (test.savedBefore) {
            testing::writeFile(storage.file(stem), "the register saved this morning");
        }
        // Listing before and comparing after catches any partial or temporary file left beside the
        // report.
        const QStringList before = testing::listing(storage.path());
        QString message;
        {
            // The limit lives only in this block, so the checks below run without it.
            const testing::FileSizeLimit fullDisk(256);
            try {
                // A save that succeeds throws nothing and leaves the message empty, which the
                // check below then fails.
                CsvExportService().save(table, storage.path(), QDate(2025, 3, 5));
            } catch (const ExportException& error) {
                message = error.message();
            }
        }
        EXPECT_TRUE(message.startsWith(QStringLiteral("Could not save the CSV file %1: ")
                                           .arg(QDir::toNativeSeparators(storage.file(stem)))))
            << message.toStdString();
        EXPECT_EQ(testing::listing(storage.path()), before);
        QFile kept(storage.file(stem));
        // A file that cannot be opened counts as empty bytes, which is the result the case without
        // an earlier save expects.
        EXPECT_EQ(kept.open(QIODevice::ReadOnly) ? kept.readAll() : QByteArray(),
                  test.savedBefore ? QByteArray("the register saved this morning") : QByteArray());
    }
}

}  // namespace
}  // namespace nivora
