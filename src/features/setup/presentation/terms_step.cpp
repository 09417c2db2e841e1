/*
 * Lists the school's terms as SetupTermCard widgets inside a Terms card, with an error bar above.
 * When there is no active fee head billed by term, an empty state replaces the card. refresh()
 * reads fee heads, sessions, terms and classes; it runs once on construction and again whenever
 * any of those four providers changes. It reconciles the cards by term id, so existing cards
 * survive. Adding a term and every card edit go through one TermsEditor: failures show in the bar,
 * and a card's written() hides it.
 */
#include "features/setup/presentation/terms_step.h"

#include "core/core_providers.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/glyph_painter.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/section_card.h"
#include "core/widgets/themed_label.h"
#include "features/setup/data/setup_providers.h"
#include "features/setup/data/terms_editor.h"
#include "features/setup/presentation/setup_term_card.h"

#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace nivora {

TermsStep::TermsStep(CoreProviders& core, SetupProviders& setup, SetupTextControllers& texts,
                     QWidget* parent)
    : SetupStepBody(parent),
      m_core(core),
      m_setup(setup),
      m_texts(texts),
      m_editor(std::make_unique<TermsEditor>(core, setup)),
      m_error(new InfoBar(InfoBarSeverity::error, QStringLiteral("Not saved"))),
      m_empty(new SectionCard(QStringLiteral("Terms"))),
      m_noHeads(new EmptyState(
          GlyphPainter::icon(GlyphPainter::Glyph::document),
          QStringLiteral("No term charges set up"),
          QStringLiteral("Go back to Fee heads and mark a charge, an exam fee for instance, as "
                         "\"Before each term\". You can then say here when each term runs and "
                         "what each class pays for it."))),
      m_card(new SectionCard(
          QStringLiteral("Terms"),
          QStringLiteral("A term is a stretch of the year, such as Term 1 from March to June, "
                         "with the charges you collect for it. Set when each one runs, which "
                         "month the charges land on, and what each class pays. A class that sits "
                         "its exams earlier can be given its own dates."))),
      m_add(new QPushButton(QStringLiteral("Add term"))),
      m_noTerms(new ThemedLabel(
          QStringLiteral("No terms yet. Most schools add two or three, such as Term 1, Term 2 "
                         "and Final, and move the dates each year as exams shift."),
          TextStyle::caption, ThemeColor::textSecondary)),
      m_cardsLayout(new QVBoxLayout) {
    m_error->setLongLayout(true);
    m_error->hide();
    m_empty->setChild(m_noHeads);
    m_noTerms->setWordWrap(true);
    m_card->setTrailing(m_add);
    auto* list = new QWidget;
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(8);
    listColumn->addWidget(m_noTerms);
    listColumn->addLayout(m_cardsLayout);
    m_cardsLayout->setContentsMargins(0, 0, 0, 0);
    m_cardsLayout->setSpacing(8);
    m_card->setChild(list);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(m_error);
    column->addWidget(m_empty);
    column->addWidget(m_card);
    column->addStretch(1);

    // With exactly one offered session, a click adds to it directly. With several, the button
    // carries a menu built in refresh(), and its actions call addTerm with their index.
    connect(m_add, &QPushButton::clicked, this, [this] {
        // With wings, the menu asks which session the term belongs to.
        if (m_offered.size() == 1) {
            addTerm(0);
        }
    });
    for (ProviderBase* watched : std::initializer_list<ProviderBase*>{
             &m_core.feeHeadListProvider, &m_core.sessionListProvider, &m_setup.termListProvider,
             &m_core.classListProvider}) {
        connect(watched, &ProviderBase::changed, this, &TermsStep::refresh);
    }
    refresh();
}

TermsStep::~TermsStep() = default;

// Cards come back in term-list order, looked up by the ids that refresh() stored.
QList<SetupTermCard*> TermsStep::cards() const {
    QList<SetupTermCard*> cards;
    for (const qint64 id : m_order) {
        cards.append(m_cards.value(id));
    }
    return cards;
}

void TermsStep::addTerm(int sessionIndex) {
    // Indexes outside the offered sessions do nothing; with one session offered, for example, only
    // 0 adds a term.
    if (sessionIndex < 0 || sessionIndex >= m_offered.size()) {
        return;
    }
    // A Result that tests true carries the problem to show; otherwise the bar is cleared.
    if (const TermsEditor::Result result = m_editor->addTerm(m_offered.at(sessionIndex))) {
        showFailure(result->sentence);
    } else {
        m_error->hide();
    }
}

void TermsStep::showFailure(const QString& sentence) {
    m_error->setText(sentence);
    m_error->show();
}

void TermsStep::refresh() {
    // Lists that cannot be read count as empty, as lists still loading would.
    QList<FeeHead> heads;
    QList<Session> sessions;
    QList<Term> terms;
    QList<SchoolClass> classes;
    // A throw shows its message but keeps whatever was read before it. If the terms read fails,
    // for example, heads and sessions are still used while terms and classes stay empty.
    try {
        for (const FeeHead& head : m_core.feeHeadListProvider.read()) {
            // Only active heads billed by term, and only those with an id, become columns, because
            // the card dereferences every head id.
            if (head.isActive && head.kind == FeeHeadKind::term && head.id) {
                heads.append(head);
            }
        }
        sessions = m_core.sessionListProvider.read();
        terms = m_setup.termListProvider.read();
        classes = m_core.classListProvider.read();
    } catch (const std::exception& error) {
        showFailure(QStringLiteral("Could not read the terms: ") + QString::fromUtf8(error.what()));
    }

    // With no such heads, the empty state takes the place of the terms card.
    m_empty->setVisible(heads.isEmpty());
    m_card->setVisible(!heads.isEmpty());

    m_offered = TermsEditor::sessionsForNewTerms(sessions);
    m_add->setVisible(!m_offered.isEmpty());
    delete m_add->menu();
    if (m_offered.size() > 1) {
        auto* menu = new QMenu(m_add);
        for (int index = 0; index < m_offered.size(); ++index) {
            // Each action captures its index into m_offered, which this same refresh has just set.
            menu->addAction(m_offered.at(index).label(), this, [this, index] { addTerm(index); });
        }
        m_add->setMenu(menu);
    }

    // Cards are kept by term, so one left open stays open and a name being typed keeps its box.
    QList<qint64> order;
    for (const Term& term : terms) {
        order.append(*term.id);
    }
    // Cards whose term is gone are hidden, scheduled for deletion and dropped from the map.
    for (auto card = m_cards.begin(); card != m_cards.end();) {
        if (!order.contains(card.key())) {
            // Later: the card's own delete button may be the one being handled.
            card.value()->hide();
            card.value()->deleteLater();
            card = m_cards.erase(card);
        } else {
            ++card;
        }
    }
    for (qsizetype index = 0; index < terms.size(); ++index) {
        const Term& term = terms.at(index);
        // operator[] inserts a null entry for a new term, which is filled in just below.
        SetupTermCard*& card = m_cards[*term.id];
        if (card == nullptr) {
            card = new SetupTermCard(*term.id, *m_editor, m_setup, m_texts);
            connect(card, &SetupTermCard::failed, this, &TermsStep::showFailure);
            connect(card, &SetupTermCard::written, m_error, &QWidget::hide);
        }
        // A card moves only when it is out of place. A card at index 2 that belongs at 0, for
        // example, is removed and reinserted at 0.
        if (m_cardsLayout->indexOf(card) != index) {
            m_cardsLayout->removeWidget(card);
            m_cardsLayout->insertWidget(static_cast<int>(index), card);
        }
        // The card's session is the one whose id matches the term's, else the first session, else
        // an empty Session. Its classes are those carrying that session's id.
        Session session = sessions.isEmpty() ? Session() : sessions.front();
        QList<SchoolClass> ofSession;
        for (const Session& each : sessions) {
            if (each.id == term.sessionId) {
                session = each;
            }
        }
        for (const SchoolClass& schoolClass : classes) {
            if (schoolClass.sessionId == session.id) {
                ofSession.append(schoolClass);
            }
        }
        card->follow(term, heads, session, ofSession);
    }
    m_order = order;
    m_noTerms->setVisible(terms.isEmpty());
}

}  // namespace nivora
