/*
 * Runs the monthly billing dialog as two pages stacked in one body of fixed height: a choose page
 * (session, month, year and class tickboxes) and a check page (three totals, two warning bars and
 * a grid of drafts). Every control writes straight into GenerateDialogModel, and refresh() reads
 * the step, title, button label, enabled state and error back from it, so the model holds all the
 * state and the widgets only mirror it. The primary button runs advance(), which builds the
 * preview and fills the check page through showDrafts() on the first step, and commits, keeps the
 * count and accepts on the second. showGenerateDialog builds the model from the app scope, runs
 * the dialog modally and returns count().
 */
#include "features/fees/presentation/generate_dialog.h"

#include "app/app_scope.h"
#include "core/fmt.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/flat_layout.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/glyph_painter.h"
#include "core/widgets/kpi_tile.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/link_button.h"
#include "core/widgets/number_box.h"
#include "core/widgets/progress_ring.h"
#include "core/widgets/themed_label.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStyle>
#include <QVBoxLayout>

namespace nivora {

namespace {

// The most the dialog may widen to, handed to setMaximumDialogWidth in the constructor.
constexpr int widest = 860;
constexpr int draftRowHeight = 36;
// Fixed width of the session and month fields; the year field is narrower, at 140.
constexpr int choiceWidth = 200;

// Shown wherever a draft has no value to give: no roll number, no arrears, or nothing billed.
const QString dash = QStringLiteral("—");

// The check step's grid: students who will not be billed stay listed, greyed, with their skip
// reason where the amount would be and dashes in every other amount and date column.
QList<GridColumn<ChallanDraft>> draftColumns() {
    using Column = GridColumn<ChallanDraft>;
    return {
        Column::fixed(QStringLiteral("Roll"), 50,
                      [](const ChallanDraft& draft) {
                          const std::optional<QString>& roll = draft.student.rollNo();
                          // A missing roll number and an empty one both show the dash.
                          return GridCell::text(roll && !roll->isEmpty() ? *roll : dash);
                      }),
        Column::flexible(QStringLiteral("Student"), 3,
                         [](const ChallanDraft& draft) {
                             if (draft.isBillable() && draft.cancelled) {
                                 // Billed again after a cancellation: shown on the row too.
                                 return GridCell::twoLines(
                                            {CellRun::text(draft.student.fullName())},
                                            {CellRun::text(*draft.cancelled, TextStyle::caption,
                                                           ThemeColor::orange)})
                                     .withToolTip(*draft.cancelled);
                             }
                             // Drafts that will not be billed draw the name in the disabled
                             // colour, so skipped students read as set aside.
                             return GridCell::text(
                                 draft.student.fullName(), TextStyle::body,
                                 draft.isBillable() ? ThemeColor::text : ThemeColor::textDisabled);
                         }),
        Column::fixed(
            QStringLiteral("This month"), 110,
            [](const ChallanDraft& draft) {
                if (!draft.isBillable()) {
                    // Every draft that is not billable is read as having a skip reason; it fills
                    // the 110-wide amount cell and is repeated whole in the tooltip, since the
                    // cell may cut it.
                    return GridCell::text(*draft.skipReason, TextStyle::caption,
                                          ThemeColor::textTertiary)
                        .withToolTip(*draft.skipReason);
                }
                return GridCell(CellRun::money(draft.netPayable()));
            },
            true),
        Column::fixed(
            QStringLiteral("Arrears"), 100,
            [](const ChallanDraft& draft) {
                // Zero arrears show a dash rather than a zero amount.
                if (!draft.isBillable() || draft.arrears.isZero()) {
                    return GridCell::text(dash);
                }
                return GridCell(CellRun::money(draft.arrears));
            },
            true),
        Column::fixed(
            QStringLiteral("Total due"), 110,
            [](const ChallanDraft& draft) {
                if (!draft.isBillable()) {
                    return GridCell::text(dash);
                }
                // The total due (this month plus arrears) is the figure the challan asks for, so
                // it alone is bold.
                return GridCell(CellRun::money(draft.totalDue()).withWeight(QFont::DemiBold));
            },
            true),
        Column::fixed(QStringLiteral("Due date"), 90,
                      [](const ChallanDraft& draft) {
                          if (!draft.isBillable()) {
                              return GridCell::text(dash);
                          }
                          return GridCell::text(Fmt::date(draft.dueDate), TextStyle::caption);
                      }),
    };
}

// The body of both steps: one fixed height, whatever either step holds, so the dialog keeps
// its size from one step to the other.
class StepsBody : public QWidget {
public:
    // Keeps the normal width hint but always reports the constant height, so neither page's
    // content can ask the dialog to grow or shrink.
    QSize sizeHint() const override { return {QWidget::sizeHint().width(), height}; }
    // Wrapping content inside must not make the layout ask for a height that depends on width.
    bool hasHeightForWidth() const override { return false; }

    // 460, shared with the header's constant so tests and the dialog agree.
    static constexpr int height = GenerateDialog::bodyHeight;
};

// A column over the whole of `owner`, its parts `spacing` apart.
// A scrolling page of the dialog's body, its content at the top.
QScrollArea* scrolling(QWidget* content) {
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    // widgetResizable fits the content to the area's width, so only vertical scrolling is ever
    // needed.
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(content);
    // Both the viewport and the content leave their background unfilled, so the dialog's own
    // background shows behind the page.
    area->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return area;
}

}  // namespace

GenerateDialog::GenerateDialog(GenerateDialogModel model, QWidget* parent)
    : ContentDialog(parent), m_model(std::move(model)) {
    setMaximumDialogWidth(widest);
    auto* body = new StepsBody;
    // The fixed height backs up StepsBody's hint, which a layout may otherwise override.
    body->setFixedHeight(bodyHeight);
    m_steps = new QStackedLayout(body);
    // Order matters: index 0 is the choose page and 1 the check page, which refresh() maps from
    // the model's step.
    m_steps->addWidget(buildChooseStep());
    m_steps->addWidget(buildCheckStep());
    setBody(body);

    setPrimaryButton(m_model.primaryLabel());
    // "Back" sits before "Cancel"; refresh() shows it only on the check step.
    setSecondaryButton(QStringLiteral("Back"), SecondaryPlace::beforeClose);
    setCloseButton(QStringLiteral("Cancel"));
    connect(this, &ContentDialog::primaryClicked, this, &GenerateDialog::advance);
    connect(this, &ContentDialog::secondaryClicked, this, [this] {
        // Every choice and the drafts stay; so does a failure's bar.
        m_model.back();
        refresh();
    });
    // The class boxes are built from the model's ticks first, then refresh() sets the title,
    // buttons and enabled state from that same model.
    fillClasses();
    refresh();
}

QWidget* GenerateDialog::buildChooseStep() {
    auto* content = new QWidget;
    QVBoxLayout* column = FlatLayout::column(content, 16);

    auto* choices = new QHBoxLayout;
    choices->setSpacing(12);
    // With only one session there is nothing to choose, so no box is made and m_session stays
    // null.
    if (m_model.sessions().size() >= 2) {
        m_session = new QComboBox;
        m_session->setObjectName(QStringLiteral("session"));
        for (const Session& session : m_model.sessions()) {
            // Each item carries the session's id, or 0 when it has none, which setSession receives
            // back.
            m_session->addItem(session.label(), session.id.value_or(0));
        }
        m_session->setCurrentIndex(0);
        // activated fires only on a user's choice; a new session changes the classes the model
        // shows, so the boxes are rebuilt before the buttons are refreshed.
        connect(m_session, &QComboBox::activated, this, [this](int index) {
            m_model.setSession(m_session->itemData(index).toLongLong());
            fillClasses();
            refresh();
        });
        auto* field = new LabelledField(QStringLiteral("Session"), m_session);
        field->setFixedWidth(choiceWidth);
        choices->addWidget(field);
    }
    m_month = new QComboBox;
    m_month->setObjectName(QStringLiteral("month"));
    for (int month = 1; month <= 12; ++month) {
        m_month->addItem(Fmt::monthName(month), month);
    }
    // Months 1 to 12 sit at indexes 0 to 11, so March (3) is index 2, and the handler below adds
    // the 1 back.
    m_month->setCurrentIndex(m_model.month() - 1);
    connect(m_month, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_model.setMonth(index + 1); });
    auto* monthField = new LabelledField(QStringLiteral("Month"), m_month);
    monthField->setFixedWidth(choiceWidth);
    choices->addWidget(monthField);

    m_year = new NumberBox;
    m_year->setObjectName(QStringLiteral("year"));
    // The year can only be typed or stepped within the model's first and last billing years.
    m_year->setRange(GenerateDialogModel::firstYear, GenerateDialogModel::lastYear);
    m_year->setSpinButtons(true);
    m_year->setValue(m_model.year());
    // Emptying the box keeps the year it showed.
    connect(m_year, &NumberBox::valueChanged, this,
            [this](qint64 year) { m_model.setYear(static_cast<int>(year)); });
    auto* yearField = new LabelledField(QStringLiteral("Year"), m_year);
    yearField->setFixedWidth(140);
    choices->addWidget(yearField);
    // The stretch keeps the fixed-width fields packed to the left.
    choices->addStretch(1);
    column->addLayout(choices);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(12);
    heading->addWidget(new ThemedLabel(QStringLiteral("Classes to bill"), TextStyle::bodyStrong),
                       1);
    auto* selectAll = new LinkButton(QStringLiteral("Select all"));
    selectAll->setObjectName(QStringLiteral("selectAll"));
    connect(selectAll, &QAbstractButton::clicked, this, [this] {
        // After the model ticks every shown class, the boxes are rebuilt so their ticks match it,
        // then the buttons follow.
        m_model.tickShown();
        fillClasses();
        refresh();
    });
    heading->addWidget(selectAll);
    auto* clear = new LinkButton(QStringLiteral("Clear"));
    clear->setObjectName(QStringLiteral("clearClasses"));
    connect(clear, &QAbstractButton::clicked, this, [this] {
        m_model.untickShown();
        fillClasses();
        refresh();
    });
    heading->addWidget(clear);
    column->addLayout(heading);

    m_classes = new QWidget;
    // The class boxes flow along a row and wrap onto new rows as the dialog narrows.
    new FlowLayout(m_classes, 20, 12);
    column->addWidget(m_classes);
    // Takes the place of the class boxes when the session has none; fillClasses() switches between
    // the two.
    m_noClasses = new EmptyState(GlyphPainter::icon(GlyphPainter::Glyph::people),
                                 QStringLiteral("No classes in this session"),
                                 QStringLiteral("Add classes from Settings → School Setup first."));
    column->addWidget(m_noClasses);
    column->addStretch(1);
    // A long class list scrolls inside the fixed body height instead of growing the dialog.
    return scrolling(content);
}

QWidget* GenerateDialog::buildCheckStep() {
    auto* page = new QWidget;
    QVBoxLayout* column = FlatLayout::column(page, 12);

    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(8);
    for (const QString& label :
         {QStringLiteral("Challans to create"), QStringLiteral("Billed this month"),
          QStringLiteral("Arrears carried")}) {
        auto* tile = new KpiTile(label, QString());
        // Grows to the height of the others: one tile has no caption.
        tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        tiles->addWidget(tile, 1);
        m_tiles.append(tile);
    }
    // The tiles are read by position in showDrafts(): 0 counts challans, 1 the month's billing, 2
    // the arrears; only the last caption is fixed, the first is set per preview.
    m_tiles.at(2)->setCaption(QStringLiteral("shown on the challan, billed earlier"));
    column->addLayout(tiles);

    // Both bars stay hidden until a preview names cancelled or skipped students.
    m_cancelled = new InfoBar(InfoBarSeverity::warning, QString());
    m_cancelled->setObjectName(QStringLiteral("cancelled"));
    m_cancelled->setLongLayout(true);
    m_cancelled->hide();
    column->addWidget(m_cancelled);

    m_skipped = new InfoBar(InfoBarSeverity::warning, QString());
    m_skipped->setObjectName(QStringLiteral("skipped"));
    m_skipped->setLongLayout(true);
    m_skipped->hide();
    column->addWidget(m_skipped);

    m_grid = new DataGrid<ChallanDraft>;
    m_grid->setObjectName(QStringLiteral("drafts"));
    m_grid->setColumns(draftColumns());
    m_grid->setRowHeight(draftRowHeight);
    m_grid->setEmpty(
        new EmptyState(GlyphPainter::icon(GlyphPainter::Glyph::people),
                       QStringLiteral("No students in the selected classes"),
                       QStringLiteral("Go back and choose classes that have students on roll.")));
    column->addWidget(m_grid, 1);
    column->addStretch(0);
    return page;
}

void GenerateDialog::fillClasses() {
    // The cast holds because buildChooseStep() gave m_classes a FlowLayout.
    auto* flow = static_cast<FlowLayout*>(m_classes->layout());
    // Deleting the old boxes also takes them out of the flow layout, so the rebuild starts from an
    // empty row.
    qDeleteAll(m_classBoxes);
    m_classBoxes.clear();
    const QList<SchoolClass> shown = m_model.shownClasses();
    for (const SchoolClass& schoolClass : shown) {
        // A class without an id is keyed as 0 for its object name and its tick.
        const qint64 id = schoolClass.id.value_or(0);
        auto* box = new QCheckBox;
        box->setObjectName(QStringLiteral("class%1").arg(id));
        box->setFixedWidth(classBoxWidth);
        // The room left for text: with an indicator 16 wide and spacing 6 from the style, 180 − 16
        // − 6 − 4 leaves 154 pixels before the label is cut with an ellipsis.
        const int textWidth = classBoxWidth - box->style()->pixelMetric(QStyle::PM_IndicatorWidth) -
                              box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) - 4;
        const QString label = schoolClass.label();
        const QString shownLabel = box->fontMetrics().elidedText(label, Qt::ElideRight, textWidth);
        box->setText(shownLabel);
        // The tooltip appears only when the label was cut; screen readers always get the whole
        // label below.
        if (shownLabel != label) {
            box->setToolTip(label);
        }
        box->setAccessibleName(label);
        // The tick is set before the toggled handler is connected, so building the box writes
        // nothing back to the model.
        box->setChecked(m_model.isTicked(id));
        connect(box, &QCheckBox::toggled, this, [this, id](bool ticked) {
            m_model.setTicked(id, ticked);
            refresh();
        });
        flow->addWidget(box);
        m_classBoxes.append(box);
    }
    // An empty class list hides the flow and shows the empty state instead.
    m_classes->setVisible(!shown.isEmpty());
    m_noClasses->setVisible(shown.isEmpty());
}

void GenerateDialog::showDrafts() {
    m_tiles.at(0)->setValue(QString::number(m_model.willGenerate()));
    m_tiles.at(0)->setCaption(m_model.monthCaption());
    m_tiles.at(1)->setValue(m_model.billedThisMonth().format());
    m_tiles.at(2)->setValue(m_model.arrearsCarried().format());
    // Each bar shows only when the model gives it a title, and hides otherwise, so a later preview
    // with no cancellations clears an earlier bar.
    if (const std::optional<QString> title = m_model.cancelledTitle(); title) {
        m_cancelled->show(InfoBarSeverity::warning, *title, m_model.cancelledText());
    } else {
        m_cancelled->hide();
    }
    if (const std::optional<QString> title = m_model.skippedTitle(); title) {
        m_skipped->show(InfoBarSeverity::warning, *title, m_model.skippedReasons());
    } else {
        m_skipped->hide();
    }
    // Replaces the grid's rows wholesale with the latest preview.
    m_grid->setRows(m_model.drafts());
}

void GenerateDialog::refresh() {
    // The check step shows page 1 and the choose step page 0.
    const bool checking = m_model.step() == GenerateDialogModel::Step::check;
    m_steps->setCurrentIndex(checking ? 1 : 0);
    setTitle(m_model.title());
    primaryButton()->setText(m_model.primaryLabel());
    secondaryButton()->setVisible(checking);
    setPrimaryEnabled(m_model.canAdvance());
    // The error bar mirrors the model: it stays until the model's error is emptied, which is how a
    // failure survives "Back".
    if (m_model.error().isEmpty()) {
        clearError();
    } else {
        showError(QStringLiteral("Could not continue"), m_model.error());
    }
}

void GenerateDialog::advance() {
    // Guards against a second run while one is busy and against Enter when the model cannot
    // advance.
    if (isBusy() || !m_model.canAdvance()) {
        return;
    }
    // Read before running, since a preview or a commit moves the model's step.
    const bool committing = m_model.step() == GenerateDialogModel::Step::check;
    clearError();
    setBusy(true);
    ProgressRing::setBusy(*primaryButton(), true, m_model.primaryLabel());
    std::optional<int> written;
    if (committing) {
        // Only a successful commit returns a count; a preview that succeeds fills the check page
        // before refresh() switches to it.
        written = m_model.commit();
    } else if (m_model.buildPreview()) {
        showDrafts();
    }
    // The model catches every failure of the run, so busy always ends here.
    ProgressRing::setBusy(*primaryButton(), false, m_model.primaryLabel());
    setBusy(false);
    // An empty result means the preview ran or something failed, so the dialog stays open.
    if (written) {
        // Kept for count(), which showGenerateDialog reads after exec() returns.
        m_count = written;
        accept();
        return;
    }
    refresh();
}

std::optional<int> showGenerateDialog(QWidget* parent, AppScope& scope) {
    GenerateDialog dialog(GenerateDialogModel(scope.core(), scope.students(), scope.fees()),
                          parent);
    // Modal: blocks until the dialog is accepted or closed; count() is empty unless challans were
    // stored.
    dialog.exec();
    return dialog.count();
}

}  // namespace nivora
