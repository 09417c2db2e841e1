// A window with every shared component in use, for looking at them together in the light and
// the dark theme. Not part of the program. Run without arguments to try it by hand; with
// "--out FOLDER" it saves light and dark screenshots of the window and a dialog, and exits.

#include "core/database/app_database.h"
#include "core/database/database.h"
#include "core/money.h"
#include "core/security/approval_controller.h"
#include "core/security/approvers.h"
#include "core/theme/app_theme.h"
#include "core/utils/clock.h"
#include "core/widgets/amount_box.h"
#include "core/widgets/approval_fields.h"
#include "core/widgets/content_dialog.h"
#include "core/widgets/data_grid.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/entered_on_text.h"
#include "core/widgets/expander.h"
#include "core/widgets/glyph_painter.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/kpi_tile.h"
#include "core/widgets/money_text.h"
#include "core/widgets/number_box.h"
#include "core/widgets/page_stack.h"
#include "core/widgets/section_card.h"
#include "core/widgets/status_pill.h"
#include "core/widgets/themed_label.h"
#include "core/widgets/toggle_switch.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <functional>

#include <cstdio>

namespace nivora {
namespace {

// One sample row for the grid. A missing enteredAt means no payment is recorded, and those rows
// also leave paidOn as an invalid QDate. The status and tone are written by hand per row, not
// worked out from payable and paid.
struct ChallanLine {
    QString number;
    QString student;
    QString classLine;
    Money payable;
    Money paid;
    std::optional<QDateTime> enteredAt;
    QDate paidOn;
    QString status;
    PillTone tone;
};

// Five rows that cover the main cases: fully paid, part paid, overdue, unpaid and overpaid. In the
// last row 400000 is paid against 380000 payable, so its balance is -20000. The entered stamps are
// one morning shifted by addDays, so a row's entry can fall after, on or before its paid-on date.
QList<ChallanLine> sampleLines() {
    const QDateTime morning(QDate(2025, 3, 6), QTime(9, 42));
    return {
        {"CH-2503-0012", "Ayesha Siddiqui", "Class 5 - A · GR 1042", Money(450000), Money(450000),
         morning, QDate(2025, 3, 6), "Paid", PillTone::success},
        {"CH-2503-0013", "Bilal Ahmed Qureshi", "Class 5 - A · GR 1057", Money(450000),
         Money(200000), morning.addDays(2), QDate(2025, 3, 6), "Part paid", PillTone::info},
        {"CH-2503-0014", "Fatima Noor", "Class 6 - B · GR 0988", Money(520000), Money(0),
         std::nullopt, QDate(), "12d overdue", PillTone::danger},
        {"CH-2502-0031", "Hamza Tariq", "Class 3 - A · GR 1101", Money(380000), Money(0),
         std::nullopt, QDate(), "Unpaid", PillTone::neutral},
        {"CH-2502-0032", "Zainab Rauf", "Class 3 - A · GR 1102", Money(380000), Money(400000),
         morning.addDays(-30), QDate(2025, 2, 4), "Paid", PillTone::success},
    };
}

// Each column holds a lambda that the grid calls once per row to build that row's cell. The grid
// is created with the given parent, which takes ownership of the returned raw pointer.
DataGrid<ChallanLine>* challanGrid(QWidget* parent) {
    auto* grid = new DataGrid<ChallanLine>(parent);
    using Column = GridColumn<ChallanLine>;
    // fixed columns get a number such as 120 and flexible ones a number such as 3. The trailing
    // true is passed only for the two money columns.
    grid->setColumns({
        Column::fixed("Challan", 120,
                      [](const ChallanLine& line) {
                          // The tooltip text is the same constant for every row.
                          return GridCell(CellRun::text(line.number))
                              .withToolTip("Generated 01/03/2025 8:00 AM");
                      }),
        Column::flexible("Student", 3,
                         [](const ChallanLine& line) {
                             return GridCell::twoLines({CellRun::text(line.student)},
                                                       line.classLine);
                         }),
        Column::fixed(
            "Payable", 110,
            [](const ChallanLine& line) { return GridCell(CellRun::money(line.payable)); }, true),
        Column::fixed(
            "Balance", 110,
            [](const ChallanLine& line) {
                // Balance is computed per row, not stored. For the part-paid row, 450000 - 200000
                // gives 250000. The overpaid row shows -20000.
                return GridCell(
                    CellRun::money(line.payable - line.paid).withWeight(QFont::DemiBold));
            },
            true),
        Column::fixed("Last payment", 200,
                      [](const ChallanLine& line) {
                          // Rows with no entered stamp stop here and show a dash, so the invalid
                          // paidOn of those rows never reaches toString.
                          if (!line.enteredAt) {
                              return GridCell::text("—");
                          }
                          // The first line is the paid-on date. The second is a caption "entered "
                          // followed by a run that gets both the entered stamp and the paid-on
                          // date.
                          return GridCell::twoLines(
                              {CellRun::text(line.paidOn.toString("dd/MM/yyyy"))},
                              {CellRun::text("entered ", TextStyle::caption,
                                             ThemeColor::textTertiary),
                               CellRun::enteredOn(line.enteredAt, line.paidOn)});
                      }),
        Column::fixed("Status", 130,
                      [](const ChallanLine& line) {
                          return GridCell(CellRun::pill(line.status, line.tone));
                      }),
        Column::fixed("", 300,
                      [](const ChallanLine& line) {
                          // Both icon buttons have empty handlers. The printer one passes an empty
                          // tooltip.
                          QList<CellRun> actions{
                              CellRun::iconButton(GlyphPainter::icon(GlyphPainter::Glyph::document),
                                                  "Charges on this challan", [] {}),
                              CellRun::iconButton(GlyphPainter::icon(GlyphPainter::Glyph::printer),
                                                  {}, [] {}),
                              CellRun::gap(8)};
                          // Take payment is added only while something is still owed. The fully
                          // paid and overpaid rows get no button, and the other three do.
                          if (line.payable > line.paid) {
                              actions.append(CellRun::button("Take payment", [] {}));
                          }
                          return GridCell(actions);
                      }),
    });
    const QList<ChallanLine> lines = sampleLines();
    // Builds the footer cell for a group. It sums payable and payable minus paid over the group's
    // rows, starting from Money's default value. For March this gives billed 450000+450000+520000
    // = 1420000 and outstanding 0+250000+520000 = 770000. For February the overpaid row's -20000
    // pulls outstanding down to 380000-20000 = 360000.
    auto totals = [](const QList<ChallanLine>& rows) {
        Money billed;
        Money outstanding;
        for (const ChallanLine& row : rows) {
            billed += row.payable;
            outstanding += row.payable - row.paid;
        }
        return GridCell(
            {CellRun::text(QStringLiteral("%1 challans  ·  billed ").arg(rows.size()),
                           TextStyle::caption, ThemeColor::textSecondary),
             CellRun::money(billed, true, false, TextStyle::caption)
                 .withColor(ThemeColor::textSecondary),
             CellRun::text("  ·  outstanding ", TextStyle::caption, ThemeColor::textSecondary),
             CellRun::money(outstanding, true, false, TextStyle::caption)
                 .withWeight(QFont::DemiBold)});
    };
    // Groups are split by position with mid(0, 3) and mid(3), not by month. Reordering sampleLines
    // would move rows under the wrong heading.
    grid->setRows(lines);
    grid->setGroups(QList<GridGroup<ChallanLine>>{
        {"March 2025", lines.mid(0, 3), totals(lines.mid(0, 3))},
        {"February 2025", lines.mid(3), totals(lines.mid(3))},
    });
    grid->setRowHeight(52);
    grid->setGroupHeadingHeight(34);
    // Tapping does nothing. Exactly one row, the part-paid one, is matched as selected by its
    // number.
    grid->setOnTap([](const ChallanLine&) {});
    grid->setIsSelected([](const ChallanLine& line) { return line.number == "CH-2503-0013"; });
    return grid;
}

// A section card with a button in its heading and a two-column grid as its body. Toggles and the
// rows of pills and figures span both columns, and only the fine amount uses the label-and-field
// split.
QWidget* controlsCard() {
    auto* card = new SectionCard("Late fine",
                                 "Charged on challans paid after the due date. Off by default.");
    auto* trailing = new QPushButton("Open setup");
    trailing->setProperty("accent", true);
    card->setTrailing(trailing);

    auto* body = new QWidget;
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    auto* fine = new ToggleSwitch;
    fine->setLabels("Charge a fine", "No fine");
    fine->setChecked(true);
    auto* arrears = new ToggleSwitch;
    arrears->setLabels("Carry unpaid balances forward", "Keep each month separate");
    grid->addWidget(fine, 0, 0, 1, 2);
    grid->addWidget(arrears, 1, 0, 1, 2);

    grid->addWidget(new ThemedLabel("Fine amount", TextStyle::body, ThemeColor::text), 2, 0);
    auto* amount = new AmountBox;
    // Only the first affix is given; the second is left empty.
    amount->setAffixes("Rs", {});
    amount->setText("1,500");
    amount->setFixedWidth(200);
    grid->addWidget(amount, 2, 1);

    auto* warningRow = new QHBoxLayout;
    warningRow->setSpacing(8);
    warningRow->addWidget(new StatusPill("Warning", PillTone::caution));
    warningRow->addWidget(new ThemedLabel("after", TextStyle::body, ThemeColor::text));
    auto* days = new NumberBox;
    // The range is set before the value, so 30 is applied inside 1 to 365.
    days->setRange(1, 365);
    days->setSpinButtons(true);
    days->setValue(30);
    days->setFixedWidth(128);
    warningRow->addWidget(days);
    warningRow->addWidget(new ThemedLabel("days overdue", TextStyle::body, ThemeColor::text));
    warningRow->addStretch(1);
    grid->addLayout(warningRow, 3, 0, 1, 2);

    auto* pills = new QHBoxLayout;
    pills->setSpacing(6);
    pills->addWidget(new StatusPill("Settled", PillTone::success));
    pills->addWidget(new StatusPill("Inactive", PillTone::neutral));
    pills->addWidget(new StatusPill("Starts later", PillTone::info));
    pills->addWidget(new StatusPill("Locked", PillTone::danger));
    pills->addStretch(1);
    grid->addLayout(pills, 4, 0, 1, 2);

    auto* figures = new QHBoxLayout;
    figures->setSpacing(16);
    // A negative amount, and a large amount in compact form, shown side by side.
    auto* negative = new MoneyText(Money(-250050));
    negative->setTextStyle(TextStyle::bodyStrong);
    figures->addWidget(negative);
    auto* compact = new MoneyText(Money(125000000));
    compact->setCompact(true);
    figures->addWidget(compact);
    // The entered stamp is a day after the given date, and the third stamp is a day after that.
    figures->addWidget(new EnteredOnText(QDateTime(QDate(2025, 3, 7), QTime(14, 7)),
                                         QDate(2025, 3, 6),
                                         QDateTime(QDate(2025, 3, 8), QTime(9, 0))));
    figures->addStretch(1);
    grid->addLayout(figures, 5, 0, 1, 2);
    card->setChild(body);
    return card;
}

// The page has three bands. The top band puts the title, bars and KPI tiles on the left against
// the settings card, split 3 to 2. The challan grid in the middle has stretch 1 and takes any
// spare height. The bottom band has an empty grid beside a column of bars and expanders.
QWidget* galleryPage() {
    auto* page = new QWidget;
    auto* rows = new QVBoxLayout(page);
    rows->setContentsMargins(24, 24, 24, 24);
    rows->setSpacing(16);

    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    auto* left = new QVBoxLayout;
    left->setSpacing(12);
    left->addWidget(new ThemedLabel("Fee Challans", TextStyle::title, ThemeColor::text));
    auto* bar = new InfoBar(InfoBarSeverity::success, "3 challans generated");
    bar->setClosable(true);
    left->addWidget(bar);

    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(8);
    // Tile values are formatted to compact text once, when the tile is built.
    auto* billed = new KpiTile("Billed", Money(1348000000).formatCompact());
    billed->setIcon(GlyphPainter::icon(GlyphPainter::Glyph::document));
    billed->setDelta(0.12);
    billed->setCaption("across the challans shown");
    auto* collected = new KpiTile("Collected", Money(982500000).formatCompact());
    collected->setIcon(GlyphPainter::icon(GlyphPainter::Glyph::wallet));
    collected->setDelta(-0.05);
    collected->setCaption("received so far");
    auto* outstanding = new KpiTile("Outstanding", Money(365500000).formatCompact());
    outstanding->setIcon(GlyphPainter::icon(GlyphPainter::Glyph::warning));
    outstanding->setDelta(0.08);
    // Only Outstanding marks a rise as bad, so its positive delta is set up to read the other way
    // from the first two tiles.
    outstanding->setRiseIsGood(false);
    outstanding->setCaption("still to collect");
    auto* behind = new KpiTile("Students behind", "37");
    behind->setIcon(GlyphPainter::icon(GlyphPainter::Glyph::people));
    // Equal stretch of 1 gives the four tiles equal widths.
    for (KpiTile* tile : {billed, collected, outstanding, behind}) {
        tiles->addWidget(tile, 1);
    }
    left->addLayout(tiles);
    left->addWidget(new InfoBar(InfoBarSeverity::error, "Could not load challans",
                                "The database is locked by another program."));
    left->addStretch(1);
    top->addLayout(left, 3);
    top->addWidget(controlsCard(), 2);
    rows->addLayout(top);

    rows->addWidget(challanGrid(page), 1);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(16);
    // This grid gets two columns with empty cell functions and is never given rows. setEmpty
    // supplies the widget for that case, with an accent button as its action.
    auto* empty = new DataGrid<ChallanLine>(page);
    empty->setColumns({GridColumn<ChallanLine>::flexible("Family", 3, {}),
                       GridColumn<ChallanLine>::fixed("Owes", 110, {}, true)});
    auto* emptyState =
        new EmptyState(GlyphPainter::icon(GlyphPainter::Glyph::people), "No families yet",
                       "Link brothers and sisters to see what each household "
                       "owes. Find families groups the students already on the "
                       "roll who share a CNIC or phone.");
    auto* find = new QPushButton("Find families");
    find->setProperty("accent", true);
    emptyState->setAction(find);
    empty->setEmpty(emptyState);
    // Top alignment keeps the empty grid at its own height beside the taller column on the right.
    bottom->addWidget(empty, 3, Qt::AlignTop);

    auto* right = new QVBoxLayout;
    right->setSpacing(12);
    auto* warning = new InfoBar(InfoBarSeverity::warning, "Sibling discounts to review (2)",
                                "Khan family, Ali Raza (in no family). A child has joined or "
                                "left, or the sibling discount changed.");
    warning->setLongLayout(true);
    right->addWidget(warning);
    right->addWidget(new InfoBar(InfoBarSeverity::info, "A brother or sister?",
                                 "Tick to link them as one family."));
    // The first expander has no content and stays collapsed. The second is given content and
    // opened, so both states are on show.
    right->addWidget(new Expander("Tuition fee   April to March"));
    auto* open = new Expander("First term   01/04/2025 to 30/09/2025");
    open->setContent(new ThemedLabel("No classes on this session yet.", TextStyle::caption,
                                     ThemeColor::textSecondary));
    open->setExpanded(true);
    right->addWidget(open);
    right->addStretch(1);
    bottom->addLayout(right, 2);
    rows->addLayout(bottom);
    return page;
}

// A throwaway database with two people who can approve, for the approval fields.
struct ApprovalSample {
    // Members initialise in declaration order. The folder must exist before the database opens a
    // file inside it, and the database and clock must exist before approvers is built from them.
    QTemporaryDir folder;
    Database database = AppDatabase::openAt(folder.filePath("nivora.db"));
    Clock clock;
    Approvers approvers{database, clock};
    // The shared_ptr is given a deleter that does nothing, so it never frees approvers, which this
    // struct owns. Any pointer it hands out is valid only while the ApprovalSample lives.
    Provider<std::shared_ptr<Approvers>> provider{
        [this] { return std::shared_ptr<Approvers>(&approvers, [](Approvers*) {}); }};
    ApprovalController controller;

    // active().front() is read straight after setUpFirstOwner, while the first owner is the only
    // active approver, and its id is passed to add for the second person.
    ApprovalSample() {
        approvers.setUpFirstOwner("Nadia Hussain", "1111");
        const qint64 owner = approvers.active().front().id();
        approvers.add("Imran Akhtar", owner, "1111", "2222", ApproverRole::approver);
        controller.setApprover(approvers.active().front());
        controller.setPin("11");
    }
};

// The dialog is built on the window as parent, with a body column and ApprovalFields wired to the
// sample's controller and provider. showError is called before the dialog is shown, so it opens
// already displaying the error.
ContentDialog* sampleDialog(QWidget* parent, ApprovalSample& approval) {
    auto* dialog = new ContentDialog(parent);
    dialog->setTitle("Refund advance");
    dialog->setMaximumDialogWidth(520);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* held = new QHBoxLayout;
    held->addWidget(new ThemedLabel("Advance held", TextStyle::body, ThemeColor::textSecondary));
    held->addStretch(1);
    held->addWidget(new MoneyText(Money(150050)));
    column->addLayout(held);
    column->addWidget(new ThemedLabel("Amount to refund", TextStyle::body, ThemeColor::text));
    auto* amount = new AmountBox;
    amount->setText("1500");
    column->addWidget(amount);
    column->addWidget(new ThemedLabel("Reason", TextStyle::body, ThemeColor::text));
    auto* reason = new QLineEdit;
    reason->setPlaceholderText("Kept with each cancellation, write-off and refund");
    column->addWidget(reason);
    column->addSpacing(8);
    column->addWidget(new ApprovalFields(approval.controller, approval.provider));
    dialog->setBody(body);
    dialog->setPrimaryButton("Refund");
    dialog->setCloseButton("Cancel");
    dialog->showError("Not refunded", "Pick who is approving this.");
    return dialog;
}

// A screenshot that cannot be written fails the run, so a gallery with no pictures never
// passes for one that was looked at.
bool save(QWidget* widget, const QString& path) {
    // grab renders the widget into a pixmap. QPixmap::save picks the image format from the .png
    // suffix and returns false if the file cannot be written.
    if (widget->grab().save(path)) {
        return true;
    }
    std::fprintf(stderr, "Could not save the screenshot %s\n", qPrintable(path));
    return false;
}

}  // namespace
}  // namespace nivora

// The light theme is applied before any widget exists. In screenshot mode each theme is applied
// again before its grab.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    nivora::AppTheme::light().apply(application);

    QWidget window;
    window.setWindowTitle("Nivora widgets");
    window.setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* stack = new nivora::PageStack(nivora::galleryPage());
    layout->addWidget(stack);
    window.resize(1480, 1240);

    // The approval sample is built before the branch, because both branches show the dialog, which
    // uses its controller and provider.
    nivora::ApprovalSample approval;
    const QStringList arguments = QApplication::arguments();
    const qsizetype outAt = arguments.indexOf("--out");
    // Without a folder after --out, the program runs by hand. For example, with arguments program
    // and --out, outAt is 1 and 1+1 >= 2, so the window simply opens.
    if (outAt < 0 || outAt + 1 >= arguments.size()) {
        window.show();
        nivora::sampleDialog(&window, approval)->show();
        return QApplication::exec();
    }
    const QDir out(arguments.at(outAt + 1));
    // mkpath creates any missing parent folders and also succeeds when the folder already exists.
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "Could not make the folder %s\n", qPrintable(out.path()));
        return 1;
    }
    window.show();
    nivora::ContentDialog* dialog = nivora::sampleDialog(&window, approval);
    dialog->show();
    // Light is saved first, then dark. Each pass applies the theme and runs processEvents so the
    // widgets pick up the new look before grab.
    for (const auto& [name, theme] :
         {std::pair{QStringLiteral("light"), nivora::AppTheme::light()},
          std::pair{QStringLiteral("dark"), nivora::AppTheme::dark()}}) {
        theme.apply(application);
        QApplication::processEvents();
        // Because of short-circuiting, a failed window save skips that pass's dialog save, and the
        // run ends with 1 at the first failure.
        if (!nivora::save(&window, out.filePath("gallery_" + name + ".png")) ||
            !nivora::save(dialog, out.filePath("dialog_" + name + ".png"))) {
            return 1;
        }
    }
    // In screenshot mode the event loop is never entered, and the program exits once all four
    // images are written.
    return 0;
}
