// The printed challan and the family challan sheets against drawing their text straight onto a
// PDF writer. The program's figure is the whole build, from the database reads through the
// layout to the finished PDF bytes; the baseline, measured in the same process, paints the very
// same runs of text at the very same positions with a bare QPainter on a QPdfWriter (one PDF
// per challan, one for all the family sheets), so the ratio is what the layout layer costs on
// top of the writer itself.
//
//   print_bench figure <7|8|12> <database>   (the school that engine_bench generates)
//
// scripts/bench.sh runs each figure in a process of its own, after the engine's figures.

#include "core/database/database.h"
#include "core/database/statement.h"
#include "core/printing/pdf_placed_text.h"
#include "core/printing/print_page_size.h"
#include "core/settings/app_settings.h"
#include "core/settings/school_profile.h"
#include "core/utils/clock.h"
#include "features/families/data/family_print_service.h"
#include "features/fees/data/challan_print_service.h"
#include "features/fees/data/challan_repository.h"
#include "features/fees/data/installment_plan_repository.h"
#include "support/bench_figure.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDate>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>
#include <map>
#include <tuple>
#include <vector>

namespace nivora {
namespace {

// The document layer's resolution, so both write the same coordinates.
constexpr int resolution = 1200;

// A logo of the size schools use, drawn once.
QByteArray logo() {
    QImage image(240, 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x1E, 0x88, 0xE5));
    painter.drawEllipse(20, 20, 200, 200);
    painter.setBrush(Qt::white);
    painter.drawRect(80, 70, 80, 100);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

SchoolProfile profile() {
    SchoolProfile school;
    school.name = QStringLiteral("Green Valley Public School");
    school.address = QStringLiteral("12 Canal Road, Lahore");
    school.phones = {{QStringLiteral("Office"), QStringLiteral("042-35761234")},
                     {QStringLiteral("Principal"), QStringLiteral("0300-1234567")}};
    return school;
}

// The first day of the latest billed month.
QDate latestMonth(Database& database) {
    Statement latest =
        database.prepare(QStringLiteral("SELECT period_year, period_month FROM challans"
                                        " ORDER BY period_year DESC, period_month DESC LIMIT 1;"));
    latest.step();
    return QDate(static_cast<int>(latest.integer(0)), static_cast<int>(latest.integer(1)), 1);
}

// The challans of the latest billed month, by id: of one class with about `classSize`
// students, or the first `count` of the whole school.
QList<qint64> challansOfLatestMonth(Database& database, int classSize, int count) {
    const QDate latest = latestMonth(database);
    const int year = latest.year();
    const int month = latest.month();
    QList<qint64> ids;
    if (classSize > 0) {
        Statement rows = database.prepare(QStringLiteral(
            "WITH sizes AS (SELECT s.class_id, COUNT(*) AS n FROM challans c"
            "  JOIN students s ON s.id = c.student_id"
            "  WHERE c.period_year = ? AND c.period_month = ? GROUP BY s.class_id),"
            " chosen AS (SELECT class_id FROM sizes ORDER BY ABS(n - ?), class_id LIMIT 1)"
            " SELECT c.id FROM challans c JOIN students s ON s.id = c.student_id"
            " WHERE c.period_year = ? AND c.period_month = ?"
            "  AND s.class_id = (SELECT class_id FROM chosen) ORDER BY c.id;"));
        rows.bindAll(year, month, classSize, year, month);
        while (rows.step()) {
            ids.append(rows.integer(0));
        }
    } else {
        Statement rows = database.prepare(
            QStringLiteral("SELECT id FROM challans WHERE period_year = ? AND period_month = ?"
                           " ORDER BY id LIMIT ?;"));
        rows.bindAll(year, month, count);
        while (rows.step()) {
            ids.append(rows.integer(0));
        }
    }
    return ids;
}

// The baseline: the runs painted with a bare QPainter, one font per style as the layer keeps
// them, shrunk text through the painter's transform as the layer shrinks it.
QByteArray drawStraight(const QList<PdfPlacedText>& runs, const QPageLayout& layout) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(resolution);
    writer.setPageLayout(layout);
    QPainter painter(&writer);
    const qreal unit = writer.logicalDpiX() / 72.0;
    std::map<std::tuple<qreal, bool, bool>, QFont> fonts;
    int page = 1;
    for (const PdfPlacedText& run : runs) {
        while (page < run.page) {
            writer.newPage();
            ++page;
        }
        const auto key = std::make_tuple(run.style.size, run.style.bold, run.style.italic);
        auto font = fonts.find(key);
        if (font == fonts.end()) {
            QFont made(PdfTextStyle::fontFamily());
            made.setPointSizeF(run.style.size);
            made.setBold(run.style.bold);
            made.setItalic(run.style.italic);
            made.setHintingPreference(QFont::PreferNoHinting);
            font = fonts.emplace(key, QFont(made, &writer)).first;
        }
        painter.setFont(font->second);
        painter.setPen(run.style.color);
        const QPointF at = run.baseline * unit;
        if (run.scale != 1) {
            painter.save();
            painter.translate(at);
            painter.scale(run.scale, run.scale);
            painter.drawText(QPointF(0, 0), run.text);
            painter.restore();
        } else {
            painter.drawText(at, run.text);
        }
    }
    painter.end();
    return bytes;
}

BenchFigure challans(const QString& source, const QString& name, int classSize, int count,
                     int rounds) {
    BenchFigure figure{name};
    // Printing only reads.
    Database database = Database::open(source, Database::OpenMode::ReadOnly);
    const Clock clock;
    auto repository = std::make_shared<ChallanRepository>(database, clock);
    auto plans = std::make_shared<InstallmentPlanRepository>(database, clock);
    const ChallanPrintService service(repository, AppSettings(), plans, profile(), logo());
    const QList<qint64> ids = challansOfLatestMonth(database, classSize, count);
    std::fprintf(stderr, "%lld challans\n", static_cast<long long>(ids.size()));

    const PrintPageSize size = PrintPageSize::a4;
    const QPageLayout layout = size.pageFormat().pageLayout();
    std::vector<QList<PdfPlacedText>> runs;
    for (qint64 id : ids) {
        runs.emplace_back();
        service.document(id, size).toPdf(&runs.back());
    }

    qint64 written = 0;
    std::vector<double> program;
    std::vector<double> baseline;
    for (int round = 0; round < rounds; ++round) {
        program.push_back(BenchFigure::milliseconds([&] {
            for (qint64 id : ids) {
                written += service.build(id, size).size();
            }
        }));
        baseline.push_back(BenchFigure::milliseconds([&] {
            for (const QList<PdfPlacedText>& challan : runs) {
                written += drawStraight(challan, layout).size();
            }
        }));
    }
    std::fprintf(stderr, "%lld bytes written\n", static_cast<long long>(written));
    figure.program = BenchFigure::median(program);
    figure.baseline = BenchFigure::median(baseline);
    return figure;
}

// Every family billed in the latest month, one sheet each, in one document.
BenchFigure familyChallans(const QString& source, int rounds) {
    Database database = Database::open(source, Database::OpenMode::ReadOnly);
    const Clock clock;
    const FamilyPrintService service(database, clock, AppSettings(), profile(), logo());
    const QDate month = latestMonth(database);
    const qsizetype families = service.familiesBilledIn(month).size();
    BenchFigure figure{
        QStringLiteral("12. family challans of one month (%L1 families)").arg(families)};

    const PrintPageSize size = PrintPageSize::a4;
    const QPageLayout layout = size.pageFormat().pageLayout();
    QList<PdfPlacedText> runs;
    service.challansDocument(service.familiesBilledIn(month), month, size).toPdf(&runs);
    std::fprintf(stderr, "%lld runs of text\n", static_cast<long long>(runs.size()));

    qint64 written = 0;
    std::vector<double> program;
    std::vector<double> baseline;
    for (int round = 0; round < rounds; ++round) {
        program.push_back(BenchFigure::milliseconds([&] {
            written += service.buildChallans(service.familiesBilledIn(month), month, size).size();
        }));
        baseline.push_back(
            BenchFigure::milliseconds([&] { written += drawStraight(runs, layout).size(); }));
    }
    std::fprintf(stderr, "%lld bytes written\n", static_cast<long long>(written));
    figure.program = BenchFigure::median(program);
    figure.baseline = BenchFigure::median(baseline);
    return figure;
}

}  // namespace
}  // namespace nivora

int main(int argc, char** argv) {
    nivora::BenchFigure::prepareProcess();
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4 || arguments.at(1) != QLatin1String("figure")) {
        std::fprintf(stderr, "usage: print_bench figure <7|8|12> <db>\n");
        return 2;
    }
    const QString source = arguments.at(3);
    nivora::BenchFigure figure;
    switch (arguments.at(2).toInt()) {
        case 7:
            figure = nivora::challans(source, QStringLiteral("7. challans of one class of 50"), 50,
                                      0, 5);
            break;
        case 8:
            figure = nivora::challans(source, QStringLiteral("8. 1,000 challans"), 0, 1000, 3);
            break;
        case 12:
            figure = nivora::familyChallans(source, 3);
            break;
        default:
            std::fprintf(stderr, "no figure %s\n", qPrintable(arguments.at(2)));
            return 2;
    }
    figure.print();
    return 0;
}
