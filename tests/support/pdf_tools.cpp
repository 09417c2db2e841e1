/*
 * Runs command-line PDF tools (pdftotext, pdfinfo, pdfimages and qpdf) on a PDF held in memory, so
 * tests can read its text, its words with their boxes, its page count and size, and its image
 * objects. Every query goes through run. It writes the bytes to a temporary file, puts that file's
 * name wherever an argument holds "{file}", and returns what the tool printed. When a tool is not
 * found, its output is empty, so tests check available first.
 */
#include "pdf_tools.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QXmlStreamReader>

namespace nivora::testing {

bool PdfTools::available() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

// The temporary file exists until run returns, so the tool can read it the whole time. Run waits
// up to 60 seconds. exitCode gets -1 when the process did not exit normally. Run returns an empty
// string when the file cannot be created.
QString PdfTools::run(const QString& program, const QStringList& arguments, const QByteArray& pdf,
                      int* exitCode) {
    QTemporaryFile file;
    if (!file.open()) {
        return QString();
    }
    file.write(pdf);
    // The bytes are flushed so the tool sees the whole PDF when it opens the file.
    file.flush();
    QStringList all = arguments;
    // "{file}" is replaced anywhere inside each argument, not only where it is the whole argument.
    all.replaceInStrings(QStringLiteral("{file}"), file.fileName());
    QProcess process;
    process.start(program, all);
    process.waitForFinished(60000);
    if (exitCode) {
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Trims the text and turns every run of whitespace, line breaks and page breaks included, into one
// space, so expectations do not hang on where the tool broke lines.
QString PdfTools::collapse(const QString& text) {
    return text.simplified();
}

// A page of 0 or less adds no range, so the whole document is read. Page 3 gives "-f 3 -l 3".
QStringList PdfTools::pageArguments(int page) {
    if (page <= 0) {
        return {};
    }
    return {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
            QString::number(page)};
}

QString PdfTools::text(const QByteArray& pdf, int page) {
    // An output file of "-" makes pdftotext print to standard output, which run returns.
    const QStringList arguments =
        pageArguments(page) + QStringList{QStringLiteral("{file}"), QStringLiteral("-")};
    return collapse(run(QStringLiteral("pdftotext"), arguments, pdf));
}

QString PdfTools::rawText(const QByteArray& pdf, int page) {
    const QStringList arguments = QStringList{QStringLiteral("-raw")} + pageArguments(page) +
                                  QStringList{QStringLiteral("{file}"), QStringLiteral("-")};
    return collapse(run(QStringLiteral("pdftotext"), arguments, pdf));
}

// Also false when qpdf is not on the path. In that case, run is never called.
bool PdfTools::qpdfAccepts(const QByteArray& pdf) {
    if (QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty()) {
        return false;
    }
    int exitCode = -1;
    run(QStringLiteral("qpdf"), {QStringLiteral("--check"), QStringLiteral("{file}")}, pdf,
        &exitCode);
    return exitCode == 0;
}

// The -bbox output is XHTML in which page elements hold word elements with xMin, yMin, xMax and
// yMax. Each word takes the number of the page open around it, counted from 1.
QList<PdfTools::Word> PdfTools::words(const QByteArray& pdf) {
    const QString xhtml =
        run(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("{file}"), QStringLiteral("-")}, pdf);
    QList<Word> words;
    QXmlStreamReader reader(xhtml);
    int page = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement()) {
            continue;
        }
        if (reader.name() == QLatin1String("page")) {
            ++page;
        } else if (reader.name() == QLatin1String("word")) {
            const auto attributes = reader.attributes();
            const QRectF box(QPointF(attributes.value(QLatin1String("xMin")).toDouble(),
                                     attributes.value(QLatin1String("yMin")).toDouble()),
                             QPointF(attributes.value(QLatin1String("xMax")).toDouble(),
                                     attributes.value(QLatin1String("yMax")).toDouble()));
            words.append({page, reader.readElementText(), box});
        }
    }
    return words;
}

QString PdfTools::info(const QByteArray& pdf) {
    // The range 1 to 9999 makes pdfinfo print a size line for each page, which pageSize reads.
    return run(QStringLiteral("pdfinfo"),
               {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                QStringLiteral("9999"), QStringLiteral("{file}")},
               pdf);
}

int PdfTools::pageCount(const QByteArray& pdf) {
    // MultilineOption lets ^ match at the start of any line of pdfinfo's output.
    const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"),
                                   QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pages.match(info(pdf));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QSizeF PdfTools::pageSize(const QByteArray& pdf, int page, QString* paperName) {
    // A line "Page    2 size: 595.28 x 841.89 pts (A4)" gives 595.28 by 841.89 and paper "A4". The
    // paper name is empty when none is shown in parentheses. An empty size means no line was found
    // for that page.
    const QRegularExpression size(
        QStringLiteral("^Page\\s+%1 size:\\s+([\\d.]+) x ([\\d.]+) pts(?: \\((\\w+)\\))?")
            .arg(page),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = size.match(info(pdf));
    if (!match.hasMatch()) {
        return QSizeF();
    }
    if (paperName) {
        *paperName = match.captured(3);
    }
    return QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble());
}

}  // namespace nivora::testing

namespace nivora::testing {

int PdfTools::imageObjectCount(const QByteArray& pdf) {
    // "page num type width height color comp bpc enc interp object ID ..." after two heading
    // lines; the object number is the eleventh column.
    const QStringList lines =
        run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), QStringLiteral("{file}")}, pdf)
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList objects;
    // Starts past the two heading lines. It keeps distinct object numbers, so an image drawn
    // several times counts once.
    for (int index = 2; index < lines.size(); ++index) {
        const QStringList columns = lines[index].simplified().split(QLatin1Char(' '));
        if (columns.size() > 10 && !objects.contains(columns[10])) {
            objects.append(columns[10]);
        }
    }
    return static_cast<int>(objects.size());
}

}  // namespace nivora::testing
