#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace nivora::testing {

// Reads a PDF back the way a person's tools do, through poppler's pdftotext and pdfinfo.
// Tests skip themselves when the tools are not installed.
class PdfTools {
public:
    struct Word {
        int page;
        QString text;
        QRectF box;  // points, from the page's top left
    };

    static bool available();

    // The text of the pages (all of them when `page` is 0), whitespace collapsed to single
    // spaces.
    static QString text(const QByteArray& pdf, int page = 0);
    // The same in the order the PDF writes its text (pdftotext -raw): side-by-side blocks come
    // one after the other, as the document laid them out, not interleaved line by line.
    static QString rawText(const QByteArray& pdf, int page = 0);
    // Whether qpdf --check finds the file sound (false when qpdf is not installed).
    static bool qpdfAccepts(const QByteArray& pdf);
    // Every word with its page (from 1) and box.
    static QList<Word> words(const QByteArray& pdf);
    // pdfinfo's report, e.g. the lines "Title:", "Pages:" and "Page    1 size:".
    static QString info(const QByteArray& pdf);
    static int pageCount(const QByteArray& pdf);
    // The size of one page in points as pdfinfo gives it, and its paper name, e.g. "A4".
    static QSizeF pageSize(const QByteArray& pdf, int page, QString* paperName = nullptr);

    // The distinct image objects the PDF holds (a picture drawn on every page counts once).
    static int imageObjectCount(const QByteArray& pdf);

    static QString collapse(const QString& text);

private:
    static QString run(const QString& program, const QStringList& arguments, const QByteArray& pdf,
                       int* exitCode = nullptr);
    static QStringList pageArguments(int page);
};

}  // namespace nivora::testing
