/*
 * Shows one household from a FamilyDetailModel built for a family id. A stack holds the pane
 * (header, review bar, four figure tiles, children grid) at index 0 and a message label at index
 * 1, used when the model failed to load or the family is gone. reload loads the model and fills
 * each part, rebuilding the grid's columns only when the "Billed ahead" column must appear or
 * vanish. Header commands open dialogs or print, mostly only while the model is ready. Row buttons
 * move or take out a child, and any failed write is passed to the page's notify callback as a
 * warning. A local HeaderRow lays the header out by hand.
 */
#include "features/families/presentation/family_detail.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/utils/app_exception.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/glyph_painter.h"
#include "core/widgets/kpi_tile.h"
#include "core/widgets/line_icon.h"
#include "core/widgets/themed_label.h"
#include "features/families/data/family_providers.h"
#include "features/families/presentation/add_child_dialog.h"
#include "features/families/presentation/family_form_dialog.h"
#include "features/families/presentation/family_print_commands.h"
#include "features/families/presentation/page_command.h"
#include "features/families/presentation/sibling_discount_dialog.h"
#include "features/fees/domain/payment_child.h"
#include "features/fees/presentation/payment_dialog.h"
#include "features/fees/presentation/payment_recorded_dialog.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace nivora {

namespace {

using Row = FamilyDetailModel::ChildRow;

// A fixed column that reads one Money member of ChildDues through a member pointer, so the money
// columns differ only in label, width and figure.
GridColumn<Row> moneyColumn(const QString& label, int width, Money ChildDues::*figure) {
    return GridColumn<Row>::fixed(
        label, width,
        [figure](const Row& row) { return GridCell(CellRun::money(row.dues.*figure)); }, true);
}

// The detail's header: the name and contact line at the left, a third of the width or as
// much as they need up to half, and the commands at the right, wrapping onto further lines;
// as tall as the taller of the two at the width it is given.
class HeaderRow : public QWidget {
public:
    // Both children are reparented here with no layout set, so resizeEvent alone places them.
    HeaderRow(QWidget* names, QWidget* commands) : m_names(names), m_commands(commands) {
        names->setParent(this);
        commands->setParent(this);
        // A fixed vertical policy with heightForWidth makes the header's height follow its width
        // as the commands wrap.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    bool hasHeightForWidth() const override { return true; }

    // Example: at width 900 with a names hint 200 wide, names take max(300, min(200, 450)) = 300
    // and the commands get 900 − 300 − 12 = 588. The height is the taller of the names and the
    // flow wrapped at 588.
    int heightForWidth(int width) const override {
        const int commandsWidth = std::max(0, width - namesWidth(width) - gap);
        return std::max(m_names->sizeHint().height(),
                        m_commands->layout()->heightForWidth(commandsWidth));
    }

    QSize sizeHint() const override {
        const int width = m_names->sizeHint().width() + gap + m_commands->sizeHint().width();
        return {width, heightForWidth(width)};
    }

    // A zero minimum width lets the header shrink with the pane; the height is what the current
    // width needs.
    QSize minimumSizeHint() const override { return {0, heightForWidth(width())}; }

protected:
    void resizeEvent(QResizeEvent*) override {
        const int names = namesWidth(width());
        m_names->setGeometry(0, 0, names, m_names->sizeHint().height());
        // The commands fill what the names and gap leave, at the height their flow needs for that
        // width.
        m_commands->setGeometry(names + gap, 0, std::max(0, width() - names - gap),
                                m_commands->layout()->heightForWidth(width() - names - gap));
    }

private:
    static constexpr int gap = 12;

    // At least a third of the width, and up to half when the names want more. Example: at 600
    // wide, a 400 hint gives max(200, min(400, 300)) = 300, and a 100 hint gives 200.
    int namesWidth(int width) const {
        return std::max(width / 3, std::min(m_names->sizeHint().width(), width / 2));
    }

    QWidget* m_names;
    QWidget* m_commands;
};

}  // namespace

FamilyDetail::FamilyDetail(AppScope& scope, qint64 familyId, Notify notify, QWidget* parent)
    : QWidget(parent),
      m_scope(scope),
      m_model(scope.families(), familyId),
      m_notify(std::move(notify)),
      m_stack(new QStackedLayout(this)),
      m_message(new ThemedLabel({}, TextStyle::body, ThemeColor::textSecondary)),
      m_name(new ThemedLabel({}, TextStyle::subtitle, ThemeColor::text)),
      m_contact(new ThemedLabel({}, TextStyle::caption, ThemeColor::textSecondary)),
      m_reviewBar(new InfoBar(InfoBarSeverity::warning,
                              QStringLiteral("Sibling discounts to review"),
                              QStringLiteral("A child has joined or left, or the school's sibling "
                                             "discount has changed, so what the children hold is "
                                             "no longer what it gives."))),
      m_grid(new DataGrid<Row>) {
    auto* pane = new QWidget;
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(20, 0, 0, 0);
    column->setSpacing(12);
    // Built before reload runs at the end of the constructor, since reload uses m_header and
    // m_takePayment.
    m_header = buildHeader();
    column->addWidget(m_header);

    m_reviewBar->setObjectName(QStringLiteral("reviewBar"));
    m_reviewBar->setLongLayout(true);
    // "Review" opens the same sibling discount dialog as the header command.
    m_reviewBar->setAction(
        pageCommand(QStringLiteral("Review"), "review", this, &FamilyDetail::setSiblings));
    column->addWidget(m_reviewBar);

    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(12);
    // Four tiles are made once; reload sets each by index from the model's tiles, so the model
    // must give at least four.
    for (int tile = 0; tile < 4; ++tile) {
        auto* figure = new KpiTile(QString(), QString());
        figure->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        tiles->addWidget(figure, 1);
        m_tiles.append(figure);
    }
    column->addLayout(tiles);

    m_grid->setObjectName(QStringLiteral("children"));
    m_grid->setRowHeight(rowHeight);
    // Beside the list pane, in a window of the program's first size, the detail is narrower
    // than these columns: the table scrolls sideways rather than cut what each child owes.
    m_grid->setMinimumFlexWidth(140);
    // Shown by the grid while the family has no children, with its own "Add child" button.
    auto* empty = new EmptyState(GlyphPainter::icon(GlyphPainter::Glyph::people),
                                 QStringLiteral("No children linked"),
                                 QStringLiteral("Add the brothers and sisters who are billed to "
                                                "this household."));
    auto* add = new QPushButton(QStringLiteral("Add child"));
    add->setObjectName(QStringLiteral("addFirstChild"));
    add->setProperty("accent", true);
    connect(add, &QPushButton::clicked, this, &FamilyDetail::addChild);
    empty->setAction(add);
    m_grid->setEmpty(empty);
    column->addWidget(m_grid, 1);
    // Takes the height an empty table leaves, so the pane stays at the top.
    column->addStretch(0);

    m_message->setObjectName(QStringLiteral("detailMessage"));
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    // The pane must stay at index 0 and the message after it, as reload switches back with
    // setCurrentIndex(0).
    m_stack->addWidget(pane);
    m_stack->addWidget(m_message);
    // Fills the pane or the message at once, so the detail never appears blank.
    reload();
}

QWidget* FamilyDetail::buildHeader() {
    auto* names = new QWidget;
    auto* lines = new QVBoxLayout(names);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    m_name->setObjectName(QStringLiteral("familyName"));
    m_contact->setObjectName(QStringLiteral("contactLine"));
    lines->addWidget(m_name);
    lines->addWidget(m_contact);
    lines->addStretch(1);

    auto* commands = new QWidget;
    auto* flow = new FlowLayout(commands, 8, 8);
    flow->setLineAlignment(Qt::AlignRight | Qt::AlignVCenter);
    flow->addWidget(
        pageCommand(QStringLiteral("Add child"), "addChild", this, &FamilyDetail::addChild));
    flow->addWidget(pageCommand(QStringLiteral("Edit"), "edit", this, &FamilyDetail::edit));
    // Kept so reload can disable it while the family has no children.
    m_takePayment = pageCommand(QStringLiteral("Take payment"), "takePayment", this,
                                &FamilyDetail::takePayment, true);
    flow->addWidget(m_takePayment);
    flow->addWidget(pageCommand(QStringLiteral("Sibling discounts"), "siblingDiscounts", this,
                                &FamilyDetail::setSiblings, true));
    flow->addWidget(pageCommand(QStringLiteral("Print challan"), "printChallan", this,
                                &FamilyDetail::printChallan));
    flow->addWidget(
        pageCommand(QStringLiteral("Statement"), "statement", this, &FamilyDetail::printStatement));
    flow->addWidget(pageCommand(QStringLiteral("Delete"), "delete", this, &FamilyDetail::remove));
    return new HeaderRow(names, commands);
}

// m_columnsWithAhead starts empty, so the first call always builds the columns. Later calls return
// early unless "Billed ahead" must be added or removed, so the grid's columns are not replaced on
// every reload.
void FamilyDetail::showColumns(bool withAhead) {
    if (m_columnsWithAhead == withAhead) {
        return;
    }
    m_columnsWithAhead = withAhead;
    QList<GridColumn<Row>> columns{
        GridColumn<Row>::fixed(QStringLiteral("#"), 36,
                               [](const Row& row) { return GridCell::text(row.place); }),
        GridColumn<Row>::flexible(QStringLiteral("Child"), 3,
                                  [](const Row& row) {
                                      return GridCell::twoLines(
                                          {CellRun::text(row.dues.student.fullName())},
                                          row.caption);
                                  }),
        moneyColumn(QStringLiteral("This month"), 100, &ChildDues::thisMonth),
        moneyColumn(QStringLiteral("Earlier"), 100, &ChildDues::earlier),
    };
    if (withAhead) {
        columns.append(moneyColumn(QStringLiteral("Billed ahead"), 100, &ChildDues::ahead));
    }
    columns.append(GridColumn<Row>::fixed(
        QStringLiteral("Sibling"), 80, [](const Row& row) { return GridCell::text(row.sibling); }));
    columns.append(moneyColumn(QStringLiteral("Advance"), 90, &ChildDues::advance));
    columns.append(GridColumn<Row>::fixed(
        QStringLiteral("Owes"), 100,
        [](const Row& row) {
            return GridCell(CellRun::money(row.dues.total(), true, false, TextStyle::bodyStrong));
        },
        true));
    const QIcon up = GlyphPainter::icon(GlyphPainter::Glyph::arrowUp);
    const QIcon down = GlyphPainter::icon(GlyphPainter::Glyph::arrowDown);
    const QIcon out = GlyphPainter::icon(GlyphPainter::Glyph::close);
    // Each row's action cell captures its own index and student. Move up is disabled on the first
    // row and Move down on the last, so move is only asked for a neighbouring place.
    columns.append(GridColumn<Row>::fixed(QString(), 110, [=, this](const Row& row) {
        const int index = row.index;
        // A copy, so the take-out button still holds the student after the grid's rows are
        // replaced.
        const Student child = row.dues.student;
        return GridCell({CellRun::iconButton(up, QStringLiteral("Move up"),
                                             [this, index] { move(index, index - 1); })
                             .withEnabled(!row.isFirst),
                         CellRun::iconButton(down, QStringLiteral("Move down"),
                                             [this, index] { move(index, index + 1); })
                             .withEnabled(!row.isLast),
                         CellRun::iconButton(out, QStringLiteral("Take out of the family"),
                                             [this, child] { unlink(child); })});
    }));
    m_grid->setColumns(std::move(columns));
}

// A failed load shows the model's sentence and a vanished family shows the missing-family
// sentence; both return before touching the pane, which keeps what it last showed.
void FamilyDetail::reload() {
    m_model.load();
    switch (m_model.state()) {
        case FamilyDetailModel::State::failed:
            m_message->setText(m_model.failure());
            m_stack->setCurrentWidget(m_message);
            return;
        case FamilyDetailModel::State::gone:
            m_message->setText(FamilyRepository::missingFamilyMessage());
            m_stack->setCurrentWidget(m_message);
            return;
        case FamilyDetailModel::State::ready:
            break;
    }
    m_name->setText(m_model.family().name);
    const QString contact = m_model.contactLine();
    m_contact->setText(contact);
    m_contact->setVisible(!contact.isEmpty());
    // A new name or contact line may need another share of the header.
    m_header->updateGeometry();
    // takePayment checks this again, since it can be reached while no children are linked.
    m_takePayment->setEnabled(!m_model.rows().isEmpty());
    m_reviewBar->setVisible(m_model.needsReview());
    const QList<FamilyDetailModel::Tile> tiles = m_model.tiles();
    for (int tile = 0; tile < m_tiles.size(); ++tile) {
        m_tiles.at(tile)->setLabel(tiles.at(tile).label);
        m_tiles.at(tile)->setValue(tiles.at(tile).amount.format());
    }
    showColumns(m_model.showsAhead());
    m_grid->setRows(m_model.rows());
    m_stack->setCurrentIndex(0);
}

// Reorders without asking first; a failing write is told on the page as "not reordered".
void FamilyDetail::move(int from, int to) {
    try {
        m_model.move(from, to);
    } catch (const std::exception& error) {
        m_notify(InfoBarSeverity::warning, FamilyDetailModel::notReordered(),
                 AppException::sentenceOf(error));
    }
}

void FamilyDetail::unlink(const Student& child) {
    // Asks first; Cancel leaves the family as it is.
    if (!ContentDialog::confirm(this, m_model.unlinkTitle(child), FamilyDetailModel::unlinkText(),
                                QStringLiteral("Take out"), QStringLiteral("Cancel"), 368)) {
        return;
    }
    try {
        m_model.unlink(child);
    } catch (const std::exception& error) {
        m_notify(InfoBarSeverity::warning, FamilyDetailModel::notTakenOut(),
                 AppException::sentenceOf(error));
    }
}

void FamilyDetail::remove() {
    // The title and text of the question come from the loaded family, so nothing is asked unless
    // the model is ready.
    if (m_model.state() != FamilyDetailModel::State::ready ||
        !ContentDialog::confirm(this, m_model.deleteTitle(), m_model.deleteText(),
                                QStringLiteral("Delete family"), QStringLiteral("Cancel"), 368)) {
        return;
    }
    try {
        // A successful delete can make the page replace and delete this widget while this call is
        // still running; the page's deleteLater keeps it alive until this returns.
        m_model.remove();
    } catch (const std::exception& error) {
        m_notify(InfoBarSeverity::warning, FamilyDetailModel::notDeleted(),
                 AppException::sentenceOf(error));
    }
}

void FamilyDetail::addChild() {
    if (m_model.state() == FamilyDetailModel::State::ready) {
        showAddChildDialog(this, m_scope.families(), m_model.family());
    }
}

void FamilyDetail::edit() {
    if (m_model.state() == FamilyDetailModel::State::ready) {
        showFamilyForm(this, m_scope.families(), m_model.family());
    }
}

// Needs a ready model with at least one child, as the payment dialog is given the children as its
// payers.
void FamilyDetail::takePayment() {
    if (m_model.state() != FamilyDetailModel::State::ready || m_model.rows().isEmpty()) {
        return;
    }
    // After the modal payment dialog, the receipt confirmation opens only if this detail still
    // exists and is still shown, since the page may have replaced or hidden it meanwhile.
    QPointer<FamilyDetail> shown = this;
    const Family family = m_model.family();
    const std::optional<QString> receiptNo = showFamilyPaymentDialog(
        this, m_scope, PaymentChild::of(m_model.children()), family.id.value_or(0), family.name);
    if (receiptNo && shown && isVisible()) {
        showPaymentRecorded(this, m_scope, *receiptNo);
    }
}

void FamilyDetail::setSiblings() {
    if (m_model.state() == FamilyDetailModel::State::ready) {
        showSiblingDiscountDialog(this, m_scope, m_model.familyId());
    }
}

// Only a failure thrown before the command returns is caught here.
void FamilyDetail::print(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& error) {
        m_notify(InfoBarSeverity::warning, QStringLiteral("Could not print"),
                 AppException::sentenceOf(error));
    }
}

void FamilyDetail::printChallan() {
    if (m_model.state() == FamilyDetailModel::State::ready) {
        const Family family = m_model.family();
        // Capturing by reference holds because print runs the command before returning.
        print(
            [&] { printFamilyChallan(this, m_scope.families(), m_scope.core().clock(), family); });
    }
}

void FamilyDetail::printStatement() {
    if (m_model.state() == FamilyDetailModel::State::ready) {
        const Family family = m_model.family();
        print([&] {
            printFamilyStatement(this, m_scope.families(), m_scope.core().clock(), family);
        });
    }
}

}  // namespace nivora
