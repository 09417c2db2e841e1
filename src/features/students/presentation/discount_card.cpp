/*
 * Draws one discount card from a StudentDiscountsModel::Card. The title row holds the state pill
 * and, for a sibling discount, a second pill; below it sit the covered charges and a detail
 * caption. Change and End buttons appear on the right when the card has commands. The card
 * re-emits their clicks as its own signals, so the owning tab reacts without reaching into the
 * card.
 */
#include "features/students/presentation/discount_card.h"

#include "core/widgets/status_pill.h"
#include "core/widgets/themed_label.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace nivora {

namespace {

PillTone toneOf(StudentDiscountsModel::State state) {
    // Each state picks a pill tone: in force is success, starting later is info, and ended falls
    // through to neutral.
    switch (state) {
        case StudentDiscountsModel::State::inForce:
            return PillTone::success;
        case StudentDiscountsModel::State::startsLater:
            return PillTone::info;
        case StudentDiscountsModel::State::ended:
            break;
    }
    return PillTone::neutral;
}

}  // namespace

DiscountCard::DiscountCard(const StudentDiscountsModel::Card& card, QWidget* parent)
    : CardFrame(parent),
      m_card(card),
      m_state(new StatusPill(StudentDiscountsModel::stateLabel(card.state), toneOf(card.state))) {
    setObjectName(QStringLiteral("discountCard"));
    m_state->setObjectName(QStringLiteral("state"));

    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(8);
    auto* title = new ThemedLabel(card.title, TextStyle::bodyStrong, ThemeColor::text);
    title->setObjectName(QStringLiteral("title"));
    titleRow->addWidget(title);
    titleRow->addWidget(m_state);
    if (card.isSibling()) {
        auto* sibling = new StatusPill(QStringLiteral("Sibling"), PillTone::caution);
        sibling->setObjectName(QStringLiteral("sibling"));
        titleRow->addWidget(sibling);
    }
    titleRow->addStretch(1);

    auto* covers = new ThemedLabel(card.covers, TextStyle::body, ThemeColor::text);
    covers->setObjectName(QStringLiteral("covers"));
    covers->setWordWrap(true);
    auto* detail = new ThemedLabel(card.detail, TextStyle::caption, ThemeColor::textSecondary);
    detail->setObjectName(QStringLiteral("detail"));
    detail->setWordWrap(true);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    texts->addLayout(titleRow);
    texts->addWidget(covers);
    texts->addWidget(detail);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(12);
    // Stretch 1 on the text column lets it take the spare width, which pushes the buttons to the
    // right edge.
    layout->addLayout(texts, 1);
    // A card without commands makes no buttons, and both button pointers stay null.
    if (card.hasCommands()) {
        m_change = new QPushButton(QStringLiteral("Change"));
        m_change->setObjectName(QStringLiteral("change"));
        m_end = new QPushButton(QStringLiteral("End"));
        m_end->setObjectName(QStringLiteral("end"));
        connect(m_change, &QPushButton::clicked, this, &DiscountCard::changeClicked);
        connect(m_end, &QPushButton::clicked, this, &DiscountCard::endClicked);
        layout->addWidget(m_change, 0, Qt::AlignVCenter);
        layout->addWidget(m_end, 0, Qt::AlignVCenter);
    }
}

}  // namespace nivora
