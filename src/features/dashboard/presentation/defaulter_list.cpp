/*
 * Builds the defaulter list as one widget holding an empty-state panel and a column of lines, with
 * exactly one of the two visible. setRows keeps the rows, deletes every existing line and builds a
 * fresh horizontal line for each row. In each line the name and class details stretch to fill,
 * followed by fixed-width cells for the overdue pill, the challan count and the amount, so the
 * columns line up down the list. The constructor calls setRows with nothing, so a new list starts
 * on the empty state.
 */
#include "features/dashboard/presentation/defaulter_list.h"

#include "core/widgets/empty_state.h"
#include "core/widgets/glyph_painter.h"
#include "core/widgets/money_text.h"
#include "core/widgets/status_pill.h"
#include "core/widgets/themed_label.h"
#include "features/dashboard/presentation/name_lines.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace nivora {

namespace {

// Every line uses these widths for its three right-hand cells, which keeps the cells aligned from
// line to line.
constexpr int kPillWidth = 130;
constexpr int kChallansWidth = 70;
constexpr int kAmountWidth = 110;

}  // namespace

// Only a count of exactly 1 is singular: 1 gives "1 challan", while 0 gives "0 challans".
QString DefaulterList::challansText(int count) {
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? QStringLiteral("challan")
                                                             : QStringLiteral("challans"));
}

DefaulterList::DefaulterList(QWidget* parent)
    : QWidget(parent),
      m_column(new QVBoxLayout(this)),
      m_empty(new EmptyState(
          GlyphPainter::icon(GlyphPainter::Glyph::success), QStringLiteral("No defaulters"),
          QStringLiteral("Every challan raised so far is paid or not yet due."))),
      m_list(new QWidget),
      m_lines(new QVBoxLayout(m_list)) {
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->addWidget(m_empty);
    m_column->addWidget(m_list);
    m_lines->setContentsMargins(0, 0, 0, 0);
    m_lines->setSpacing(8);
    // Starting empty sets the visibility of both halves; without this call the empty state and the
    // list would both show until the first setRows.
    setRows({});
}

bool DefaulterList::isShowingEmpty() const {
    return !m_empty->isHidden();
}

// Layout items without a widget are skipped. setRows adds only line widgets to m_lines, so the
// result is each line in order.
QList<QWidget*> DefaulterList::lines() const {
    QList<QWidget*> widgets;
    for (int index = 0; index < m_lines->count(); ++index) {
        if (QWidget* widget = m_lines->itemAt(index)->widget()) {
            widgets.append(widget);
        }
    }
    return widgets;
}

void DefaulterList::setRows(QList<DefaulterRow> rows) {
    m_rows = std::move(rows);
    // takeAt(0) returns null once the layout is empty, which ends the loop. Each line widget is
    // deleted with its item, so old lines don't linger as children of m_list.
    while (QLayoutItem* item = m_lines->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_empty->setVisible(m_rows.isEmpty());
    m_list->setVisible(!m_rows.isEmpty());
    for (const DefaulterRow& row : m_rows) {
        auto* line = new QWidget;
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        layout->addWidget(
            new NameLines(
                row.fullName,
                QStringLiteral("%1 · GR %2 · s/o %3").arg(row.className, row.grNo, row.fatherName)),
            1);
        // The pill sits in a fixed-width box with a trailing stretch, so it keeps its natural
        // width and stays left-aligned whatever its text, and the next cell still starts at the
        // same x.
        auto* pillBox = new QWidget;
        pillBox->setFixedWidth(kPillWidth);
        auto* pillLayout = new QHBoxLayout(pillBox);
        pillLayout->setContentsMargins(0, 0, 0, 0);
        // 90 days overdue gives a caution pill and 91 gives danger, by isDanger.
        pillLayout->addWidget(
            new StatusPill(overdueText(row.daysOverdue),
                           isDanger(row.daysOverdue) ? PillTone::danger : PillTone::caution));
        pillLayout->addStretch(1);
        layout->addWidget(pillBox);
        auto* challans =
            new ThemedLabel(challansText(row.unpaid), TextStyle::caption, ThemeColor::textTertiary);
        challans->setFixedWidth(kChallansWidth);
        layout->addWidget(challans);
        auto* amount = new MoneyText(row.outstanding);
        amount->setWeight(QFont::DemiBold);
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        amount->setFixedWidth(kAmountWidth);
        layout->addWidget(amount);
        m_lines->addWidget(line);
    }
}

}  // namespace nivora
