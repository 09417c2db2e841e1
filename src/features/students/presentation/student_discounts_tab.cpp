/*
 * Shows one student's discounts, rebuilding the whole content on each reload. The model is read,
 * then the tab's single content widget is replaced by an empty state, a scrolling list of cards,
 * or a failure sentence. A DeferredReload calls reload when the concessions, fee heads, approvers
 * or student list change. The add button and each card's Change and End open the discount dialogs,
 * whose writes come back here through those same providers.
 */
#include "features/students/presentation/student_discounts_tab.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/utils/app_exception.h"
#include "core/widgets/deferred_reload.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/glyph_painter.h"
#include "core/widgets/themed_label.h"
#include "features/fees/data/fee_providers.h"
#include "features/students/data/student_providers.h"
#include "features/students/presentation/discount_card.h"
#include "features/students/presentation/discount_dialog.h"
#include "features/students/presentation/end_discount_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>

namespace nivora {

StudentDiscountsTab::StudentDiscountsTab(AppScope& scope, qint64 studentId, QWidget* parent)
    : QWidget(parent),
      m_scope(scope),
      m_model(scope.core(), scope.students(), scope.fees(), studentId),
      m_layout(new QVBoxLayout(this)),
      m_reload(new DeferredReload(this, [this] { reload(); })) {
    // The top margin of 16 parts the content from the tab strip; the spacing of 0 matters little
    // with one child.
    m_layout->setContentsMargins(0, 16, 0, 0);
    m_layout->setSpacing(0);
    m_reload->follow(scope.fees().studentConcessionsProvider(studentId));
    m_reload->follow(scope.core().feeHeadListProvider);
    m_reload->follow(scope.core().approversProvider);
    // The student may leave the roll, which takes "Add discount" away.
    m_reload->follow(scope.students().studentListProvider);
}

// Searches the whole content tree, so it finds the cards inside the scroll area. It is empty while
// the content is an empty state or a failure, or when none is made.
QList<DiscountCard*> StudentDiscountsTab::cards() const {
    return m_content ? m_content->findChildren<DiscountCard*>() : QList<DiscountCard*>();
}

void StudentDiscountsTab::reload() {
    QWidget* content = nullptr;
    // Cleared first, so a failed read leaves no stale button, as addButton promises.
    m_add = nullptr;
    try {
        m_model.load();
        // An empty model gets the empty state, which may still carry "Add discount"; otherwise the
        // list is built.
        content = m_model.isEmpty() ? buildEmpty() : buildList();
    } catch (const std::exception& error) {
        // Any exception from reading or building becomes a sentence in place of the content, so
        // the tab never stays blank.
        content = buildFailure(AppException::sentenceOf(error));
    }
    // The old content may hold the button whose click led here: it goes once that is over.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    // m_content is a QPointer, so it reads null if the old content was destroyed elsewhere, and
    // the next reload skips it.
    m_content = content;
    m_layout->addWidget(content, 1);
}

QWidget* StudentDiscountsTab::buildFailure(const QString& sentence) {
    auto* text = new ThemedLabel(QStringLiteral("Could not load discounts: ") + sentence,
                                 TextStyle::body, ThemeColor::textSecondary);
    text->setObjectName(QStringLiteral("loadFailure"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    return text;
}

QPushButton* StudentDiscountsTab::addDiscountButton() {
    // No button at all off the roll. Callers test for null rather than for a disabled button.
    if (!m_model.isOnRoll()) {
        return nullptr;
    }
    m_add = new QPushButton(QStringLiteral("Add discount"));
    m_add->setObjectName(QStringLiteral("addDiscount"));
    m_add->setProperty("accent", true);
    connect(m_add, &QPushButton::clicked, this, &StudentDiscountsTab::addDiscount);
    return m_add;
}

QWidget* StudentDiscountsTab::buildEmpty() {
    auto* empty =
        new EmptyState(GlyphPainter::icon(GlyphPainter::Glyph::wallet),
                       StudentDiscountsModel::emptyTitle(), StudentDiscountsModel::emptyMessage());
    empty->setObjectName(QStringLiteral("noDiscount"));
    if (QPushButton* add = addDiscountButton()) {
        empty->setAction(add);
    }
    return empty;
}

QWidget* StudentDiscountsTab::buildList() {
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 4);
    header->setSpacing(16);
    auto* caption = new ThemedLabel(StudentDiscountsModel::caption(), TextStyle::caption,
                                    ThemeColor::textSecondary);
    caption->setWordWrap(true);
    header->addWidget(caption, 1);
    if (QPushButton* add = addDiscountButton()) {
        header->addWidget(add, 0, Qt::AlignTop);
    }
    column->addLayout(header);

    // The current discounts come first and the ended ones after, each list in the model's order.
    for (const StudentDiscountsModel::Card& card : m_model.current()) {
        column->addWidget(cardFor(card));
    }
    // The "Ended" heading and the spacing above it appear only when at least one discount has
    // ended.
    if (!m_model.ended().isEmpty()) {
        auto* heading = new ThemedLabel(QStringLiteral("Ended"), TextStyle::bodyStrong);
        heading->setObjectName(QStringLiteral("endedHeading"));
        column->addSpacing(8);
        column->addWidget(heading);
        for (const StudentDiscountsModel::Card& card : m_model.ended()) {
            column->addWidget(cardFor(card));
        }
    }
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("discountList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // With widgetResizable and no horizontal bar, the cards take the viewport's width and the
    // caption wraps instead of scrolling sideways.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);
    scroll->setWidget(list);
    return scroll;
}

DiscountCard* StudentDiscountsTab::cardFor(const StudentDiscountsModel::Card& card) {
    auto* widget = new DiscountCard(card);
    // The concession is copied into the lambdas. The card passed in belongs to the model, which
    // the next load replaces.
    const Concession concession = card.concession;
    connect(widget, &DiscountCard::changeClicked, this, [this, concession] { change(concession); });
    connect(widget, &DiscountCard::endClicked, this, [this, concession] { end(concession); });
    return widget;
}

void StudentDiscountsTab::addDiscount() {
    // The student is optional in the model. Without one, a click does nothing, and the same holds
    // for Change and End.
    if (m_model.student()) {
        showDiscountDialog(this, m_scope, *m_model.student());
    }
}

void StudentDiscountsTab::change(const Concession& concession) {
    if (m_model.student()) {
        showDiscountDialog(this, m_scope, *m_model.student(), concession);
    }
}

void StudentDiscountsTab::end(const Concession& concession) {
    if (m_model.student()) {
        showEndDiscountDialog(this, m_scope, concession, *m_model.student());
    }
}

}  // namespace nivora
