/*
 * Shows one term as an expandable card: a header line with the name box, three month combos and
 * the delete button, and below it a table with an amount cell for each class and fee head, plus
 * each class's dates. Every edit goes straight to TermsEditor, and each result becomes either
 * failed() with its sentence or written(). follow() loads the term, session, heads and classes,
 * and rebuilds the table only when the heads or classes change. refreshAmounts() then fills the
 * cells and date links from the term's charge and class-period providers, and it also runs
 * whenever either provider changes. Cell text that was refused is remembered in m_refused and
 * passed to that cell on every refresh.
 */
#include "features/setup/presentation/setup_term_card.h"

#include "core/widgets/close_button.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/link_button.h"
#include "core/widgets/setup_text_controllers.h"
#include "core/widgets/single_line_arrow_keys.h"
#include "core/widgets/themed_label.h"
#include "features/setup/data/setup_providers.h"
#include "features/setup/data/terms_editor.h"
#include "features/setup/presentation/setup_amount_cell.h"
#include "features/setup/presentation/setup_class_dates_dialog.h"
#include "features/setup/presentation/setup_month_combo.h"
#include "features/setup/presentation/setup_sideways_scroll.h"
#include "features/setup/presentation/setup_table.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <exception>

namespace nivora {

namespace {

// A word between the header's boxes, 6 pixels from each (with the line's own 4).
ThemedLabel* word(const QString& text) {
    auto* label = new ThemedLabel(text, TextStyle::caption, ThemeColor::textSecondary);
    // The extra 4 pixels are split across both sides by the centring.
    label->setFixedWidth(label->sizeHint().width() + 4);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

SetupTermCard::SetupTermCard(qint64 termId, TermsEditor& editor, SetupProviders& setup,
                             SetupTextControllers& texts, QWidget* parent)
    : Expander(QString(), parent),
      m_termId(termId),
      m_editor(editor),
      m_setup(setup),
      m_texts(texts),
      m_name(new QLineEdit),
      m_start(new SetupMonthCombo(140)),
      m_end(new SetupMonthCombo(140)),
      m_billing(new SetupMonthCombo(140)),
      m_delete(new CloseButton(QStringLiteral("Delete this term"))),
      m_content(new QWidget) {
    m_name->setFixedWidth(150);
    m_name->setPlaceholderText(QStringLiteral("Term name"));
    m_name->setAccessibleName(QStringLiteral("Term name"));
    SingleLineArrowKeys::wrap(m_name);
    m_start->setAccessibleName(QStringLiteral("Runs from"));
    m_end->setAccessibleName(QStringLiteral("To"));
    m_billing->setAccessibleName(QStringLiteral("Charges on"));

    auto* header = new QWidget;
    auto* line = new FlowLayout(header, 4, 8);
    line->addWidget(m_name);
    line->addWidget(word(QStringLiteral("runs")));
    line->addWidget(m_start);
    line->addWidget(word(QStringLiteral("to")));
    line->addWidget(m_end);
    line->addWidget(word(QStringLiteral("charges on")));
    line->addWidget(m_billing);
    line->addWidget(m_delete);
    setHeader(header);

    // The content column starts empty; buildTable() adds the table to it and replaces it on each
    // rebuild.
    new QVBoxLayout(m_content);
    m_content->layout()->setContentsMargins(0, 0, 0, 0);
    setContent(m_content);

    // A Result that tests true carries a problem and its sentence; an empty Result means the write
    // went through.
    const auto report = [this](const TermsEditor::Result& result) {
        if (result) {
            Q_EMIT failed(result->sentence);
        } else {
            Q_EMIT written();
        }
    };
    // Each keystroke is sent to rename at once. When the refusal is not about the text itself, the
    // box is reset to the stored name under the key "term" plus the id, e.g. "term7". Refused text
    // stays in the box so it can be corrected.
    connect(m_name, &QLineEdit::textEdited, this, [this, report](const QString& text) {
        const TermsEditor::Result result = m_editor.rename(m_term, text);
        if (result && !result->textRefused) {
            m_texts.reset(m_name, QStringLiteral("term") + QString::number(m_termId), m_term.name);
        }
        report(result);
    });
    // Each combo changes only its own year and month in a copy of the current period, so the other
    // two pairs go to setPeriod as last followed.
    connect(m_start, &SetupMonthCombo::monthChosen, this, [this, report](int year, int month) {
        report(m_editor.setPeriod(
            m_term, m_term.period.copyWith({.startYear = year, .startMonth = month})));
    });
    connect(m_end, &SetupMonthCombo::monthChosen, this, [this, report](int year, int month) {
        report(m_editor.setPeriod(m_term,
                                  m_term.period.copyWith({.endYear = year, .endMonth = month})));
    });
    connect(m_billing, &SetupMonthCombo::monthChosen, this, [this, report](int year, int month) {
        report(m_editor.setPeriod(
            m_term, m_term.period.copyWith({.billingYear = year, .billingMonth = month})));
    });
    connect(m_delete, &QToolButton::clicked, this, [this, report] {
        // The card goes with the term, once this click is over.
        report(m_editor.remove(m_term));
    });
    // Changes to this term's charges or class periods refresh the values in place, without
    // rebuilding the table.
    connect(&m_setup.termChargesProvider(termId), &ProviderBase::changed, this,
            &SetupTermCard::refreshAmounts);
    connect(&m_setup.termClassPeriodsProvider(termId), &ProviderBase::changed, this,
            &SetupTermCard::refreshAmounts);
}

QString SetupTermCard::cellKey(qint64 classId, qint64 feeHeadId) {
    // The key is the class id, a bar, then the fee head id, e.g. class 3 and head 12 give "3|12".
    // It is shared by m_cells and m_refused.
    return QString::number(classId) + QLatin1Char('|') + QString::number(feeHeadId);
}

SetupAmountCell* SetupTermCard::cell(qint64 classId, qint64 feeHeadId) const {
    return m_cells.value(cellKey(classId, feeHeadId));
}

LinkButton* SetupTermCard::datesButton(qint64 classId) const {
    // Null when the class has no row, as happens before the first build or when the session has no
    // classes.
    return m_lines.contains(classId) ? m_lines.value(classId).dates : nullptr;
}

bool SetupTermCard::showsOwnDates(qint64 classId) const {
    // This uses isHidden rather than isVisible, so it answers correctly even while the card is
    // collapsed or off screen.
    return m_lines.contains(classId) && !m_lines.value(classId).own->isHidden();
}

// Copies the term and session, points the name box at the text store, gives each combo the
// session's billing months before selecting its month, and always refreshes the values afterwards.
void SetupTermCard::follow(const Term& term, const QList<FeeHead>& heads, const Session& session,
                           const QList<SchoolClass>& classes) {
    m_term = term;
    m_session = session;
    m_texts.follow(m_name, QStringLiteral("term") + QString::number(m_termId), term.name);
    const QList<QDate> months = session.billingMonths();
    for (SetupMonthCombo* box : {m_start, m_end, m_billing}) {
        box->setMonths(months);
    }
    m_start->follow(term.period.startYear, term.period.startMonth);
    m_end->follow(term.period.endYear, term.period.endMonth);
    m_billing->follow(term.period.billingYear, term.period.billingMonth);
    // Rebuilding only when the heads or classes differ, or no table exists yet, keeps the existing
    // cells alive, including one being typed in, when only amounts or dates changed.
    if (heads != m_heads || classes != m_classes || m_table == nullptr) {
        m_heads = heads;
        m_classes = classes;
        buildTable();
    }
    refreshAmounts();
}

void SetupTermCard::buildTable() {
    if (m_table != nullptr) {
        // Later: a cell of this table may be the one whose edit brought us here.
        m_table->hide();
        m_table->deleteLater();
    }
    // The lookups are emptied together with the old table, so no pointer or refusal key outlives
    // its cell.
    m_cells.clear();
    m_lines.clear();
    m_refused.clear();
    // With no classes, the content is a single caption instead of a grid. m_table then holds that
    // label, so the next rebuild removes it.
    if (m_classes.isEmpty()) {
        m_table =
            new ThemedLabel(QStringLiteral("No classes on this session yet."), TextStyle::caption);
        m_content->layout()->addWidget(m_table);
        return;
    }
    auto* table = new QWidget;
    QGridLayout* grid = SetupTable::grid(table);
    // Row 0 has a blank 150-pixel corner over the 150-pixel class names, one heading per fee head,
    // then the dates heading. With two heads, for example, the dates column is column 3.
    grid->addWidget(SetupTable::spacer(150), 0, 0);
    int column = 1;
    for (const FeeHead& head : m_heads) {
        grid->addWidget(SetupTable::heading(head.name), 0, column++);
    }
    grid->addWidget(SetupTable::heading(QStringLiteral("Dates for this class")), 0, column);

    int row = 1;
    for (const SchoolClass& schoolClass : m_classes) {
        auto* name = new ThemedLabel(schoolClass.label());
        name->setFixedWidth(150);
        grid->addWidget(name, row, 0);
        column = 1;
        for (const FeeHead& head : m_heads) {
            auto* cell = new SetupAmountCell;
            cell->setAccessibleName(schoolClass.label() + QStringLiteral(", ") + head.name);
            // Every class and head passed to follow() must carry an id, since both are
            // dereferenced here without a check.
            const qint64 classId = *schoolClass.id;
            const qint64 headId = *head.id;
            // Refused text marks this cell's key so the next refresh keeps that cell's text, and
            // any other outcome clears the mark. Any problem also emits failed() and refreshes so
            // the other cells show stored values; success only emits written().
            connect(cell, &SetupAmountCell::typed, this,
                    [this, classId, headId](const QString& text) {
                        const TermsEditor::Result result =
                            m_editor.setCharge(m_term, classId, headId, text);
                        const QString key = cellKey(classId, headId);
                        if (result && result->textRefused) {
                            m_refused.insert(key);
                        } else {
                            m_refused.remove(key);
                        }
                        if (result) {
                            Q_EMIT failed(result->sentence);
                            refreshAmounts();
                        } else {
                            Q_EMIT written();
                        }
                    });
            grid->addWidget(cell, row, column++);
            m_cells.insert(cellKey(classId, headId), cell);
        }
        // Each row ends with a dates link and an "own dates" tag in a fixed 220-pixel cell. The
        // link's text and the tag's visibility are set by refreshAmounts().
        Line line{new LinkButton, new ThemedLabel(QStringLiteral("own dates"), TextStyle::caption,
                                                  ThemeColor::accent)};
        line.dates->setTextStyle(TextStyle::caption);
        line.dates->setAccessibleName(QStringLiteral("Dates for ") + schoolClass.label());
        auto* dates = new QWidget;
        dates->setFixedWidth(220);
        auto* datesRow = new QHBoxLayout(dates);
        datesRow->setContentsMargins(0, 0, 0, 0);
        datesRow->setSpacing(6);
        datesRow->addWidget(line.dates);
        datesRow->addWidget(line.own);
        datesRow->addStretch(1);
        // The class is captured by value, so the dialog opens with the class as it was when the
        // table was built.
        connect(line.dates, &LinkButton::clicked, this,
                [this, schoolClass] { openClass(schoolClass); });
        grid->addWidget(dates, row, column);
        m_lines.insert(*schoolClass.id, line);
        ++row;
    }
    // m_table is the scroll wrapper, and that is what the next rebuild hides and deletes.
    m_table = new SetupSidewaysScroll(table);
    m_content->layout()->addWidget(m_table);
}

void SetupTermCard::refreshAmounts() {
    // Lists that cannot be read count as empty, as lists still loading would.
    FeeGrid charges;
    PeriodMap periods;
    try {
        // If either read throws, both maps end up empty: periods is assigned only by the last
        // read, and charges is cleared here.
        charges = m_setup.termChargesProvider(m_termId).read();
        periods = m_setup.termClassPeriodsProvider(m_termId).read();
    } catch (const std::exception&) {
        charges.clear();
    }
    // The loop walks the followed classes and heads rather than the maps, so a missing charge
    // comes out as the default of the two value() lookups.
    for (const SchoolClass& schoolClass : m_classes) {
        for (const FeeHead& head : m_heads) {
            const QString key = cellKey(*schoolClass.id, *head.id);
            // value() gives null for a key that has no cell, which skips that key.
            if (SetupAmountCell* cell = m_cells.value(key)) {
                cell->follow(charges.value(*schoolClass.id).value(*head.id),
                             m_refused.contains(key));
            }
        }
        if (!m_lines.contains(*schoolClass.id)) {
            continue;
        }
        const Line line = m_lines.value(*schoolClass.id);
        const auto own = periods.constFind(*schoolClass.id);
        // A class with a period of its own shows that period's label and the tag; any other class
        // shows the term's period label with no tag.
        line.dates->setText((own != periods.cend() ? *own : m_term.period).label());
        line.own->setVisible(own != periods.cend());
    }
}

void SetupTermCard::openClass(const SchoolClass& schoolClass) {
    // A failed read counts as no period of its own, so the dialog then opens on the term's dates.
    std::optional<TermPeriod> own;
    try {
        const PeriodMap periods = m_setup.termClassPeriodsProvider(m_termId).read();
        if (periods.contains(*schoolClass.id)) {
            own = periods.value(*schoolClass.id);
        }
    } catch (const std::exception&) {
        own.reset();
    }
    SetupClassDatesDialog dialog(m_term, schoolClass, m_session.billingMonths(), own, m_editor,
                                 this);
    // The dialog is modal and writes through the same editor the card uses.
    dialog.exec();
}

}  // namespace nivora
