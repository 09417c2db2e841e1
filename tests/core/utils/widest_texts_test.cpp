#include "core/utils/widest_texts.h"

#include "core/printing/pdf_document.h"
#include "core/printing/pdf_layout_context.h"
#include "support/long_report.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>

#include <algorithm>

namespace nivora {
namespace {

QFont screenFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(14);
    return font;
}

// Every text measured, the slow way a long report must not take.
qreal measuredOneByOne(const QList<QStringView>& texts, const WidestTexts::Measure& measure) {
    qreal widest = 0;
    for (const QStringView text : texts) {
        widest = std::max(widest, measure(text.toString()));
    }
    return widest;
}

QList<QStringView> columnOf(const ReportTable& table, int column) {
    QList<QStringView> texts;
    for (const QStringList& row : table.rows) {
        texts.append(row.at(column));
    }
    return texts;
}

QList<QStringView> viewsOf(const QStringList& texts) {
    return QList<QStringView>(texts.cbegin(), texts.cend());
}

TEST(WidestTextsTest, FindsTheWidestTextWhereverItStandsAndLeavesEmptyTextsOut) {
    const QFontMetricsF metrics(screenFont());
    const WidestTexts::Measure measure = [&metrics](const QString& text) {
        return metrics.horizontalAdvance(text);
    };
    struct Case {
        QStringList texts;
        QString widest;
    };
    const Case cases[] = {
        {{}, QString()},
        {{"", ""}, QString()},
        {{"Cash", "Cash", "Bank transfer", "Cash", ""}, QStringLiteral("Bank transfer")},
        // The longest is not the widest.
        {{"iiiiiiiiii", "WWWW", "iiiiiiiiii"}, QStringLiteral("WWWW")},
        {{"Ali Raza", "Sara Khan", "Hina Ahmed", "Mumtaz Warraich", "Zulfiqar Ali"},
         QStringLiteral("Mumtaz Warraich")},
    };
    for (const Case& test : cases) {
        const WidestTexts widest(viewsOf(test.texts), measure);
        EXPECT_EQ(widest.candidates().value(0), test.widest) << test.texts.join(u'|').toStdString();
        EXPECT_EQ(widest.widest(), test.widest.isEmpty() ? 0 : measure(test.widest));
    }
}

// A column of a hundred thousand rows of one method and one other is measured as two texts,
// not walked to its end text by text.
TEST(WidestTextsTest, ARepeatedTextIsMeasuredOnce) {
    const QFontMetricsF metrics(screenFont());
    int measured = 0;
    const WidestTexts::Measure measure = [&](const QString& text) {
        measured += text.size() > 1 ? 1 : 0;
        return metrics.horizontalAdvance(text);
    };
    QStringList texts(100000, QStringLiteral("Cash"));
    texts[70000] = QStringLiteral("Bank transfer");
    EXPECT_EQ(WidestTexts(viewsOf(texts), measure).candidates(), QStringList{"Bank transfer"});
    EXPECT_LE(measured, 2);

    // A text repeated past the number looked at, priced dearer by a kerning pair, still lets a
    // cheaper but wider text through.
    const WidestTexts::Measure kerned = [](const QString& text) {
        qreal width = 0;
        for (const QChar character : text) {
            width += character == u'x' ? 9 : 10;
        }
        return width - text.count(QStringLiteral("AV")) - text.count(QStringLiteral("VA"));
    };
    QStringList kernedTexts(2000, QStringLiteral("AVAVA"));
    kernedTexts.append(QStringLiteral("BBBBx"));
    const WidestTexts found(viewsOf(kernedTexts), kerned);
    EXPECT_EQ(found.widest(), 49);
    EXPECT_EQ(found.candidates(), (QStringList{"AVAVA", "BBBBx"}));
}

// Fifty thousand rows, no two texts of a column alike: the widest of each column, on screen
// and in print and in the smaller type a report shrinks to, is within a pixel of the widest
// found by measuring every text, while only a few texts are measured whole.
TEST(WidestTextsTest, ALongColumnGetsTheWidthOfMeasuringEveryText) {
    const ReportTable table = testing::longCollection(50000);
    const QFontMetricsF metrics(screenFont());
    int measured = 0;
    const WidestTexts::Measure screen = [&](const QString& text) {
        measured += text.size() > 1 ? 1 : 0;
        return metrics.horizontalAdvance(text);
    };
    PdfDocument::measure([&](const PdfLayoutContext& context) {
        const PdfTextStyle body = PdfTextStyle{}.withSize(8.5);
        const PdfTextStyle smallest = PdfTextStyle{}.withSize(6.5);
        const WidestTexts::Measure print = [&](const QString& text) {
            return context.textWidth(text, body);
        };
        const WidestTexts::Measure small = [&](const QString& text) {
            return context.textWidth(text, smallest);
        };
        for (int column = 0; column < table.headers.size(); ++column) {
            const QList<QStringView> texts = columnOf(table, column);
            const std::string where = table.headers.at(column).toStdString();
            measured = 0;
            const WidestTexts onScreen(texts, screen);
            EXPECT_LE(measured, WidestTexts::mostMeasured) << where;
            EXPECT_NEAR(onScreen.widest(), measuredOneByOne(texts, screen), 1) << where;

            const WidestTexts inPrint(texts, print);
            EXPECT_NEAR(inPrint.widest(), measuredOneByOne(texts, print), 0.75) << where;
            EXPECT_NEAR(inPrint.widestBy(small), measuredOneByOne(texts, small), 0.75) << where;
        }
    });
}

}  // namespace
}  // namespace nivora
