#pragma once

#include "core/academics/fee_head.h"
#include "core/academics/school_class.h"
#include "core/academics/session.h"
#include "core/academics/term.h"
#include "core/widgets/expander.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>

class QLineEdit;
class QToolButton;

namespace nivora {

class LinkButton;
class SetupAmountCell;
class SetupMonthCombo;
class SetupProviders;
class SetupTextControllers;
class TermsEditor;
class ThemedLabel;

// One term in the terms editor: in its header the name, when it runs, the month its charges
// land on and the delete button; opened, what each class of its session pays for each term
// charge and the class's dates. Every edit is written at once; a refusal or a failed write is
// handed up with failed() and the controls show what is stored.
class SetupTermCard : public Expander {
    Q_OBJECT

public:
    SetupTermCard(qint64 termId, TermsEditor& editor, SetupProviders& setup,
                  SetupTextControllers& texts, QWidget* parent = nullptr);

    qint64 termId() const { return m_termId; }
    void follow(const Term& term, const QList<FeeHead>& heads, const Session& session,
                const QList<SchoolClass>& classes);

    QLineEdit* nameBox() const { return m_name; }
    SetupMonthCombo* startBox() const { return m_start; }
    SetupMonthCombo* endBox() const { return m_end; }
    SetupMonthCombo* billingBox() const { return m_billing; }
    QToolButton* deleteButton() const { return m_delete; }
    SetupAmountCell* cell(qint64 classId, qint64 feeHeadId) const;
    LinkButton* datesButton(qint64 classId) const;
    bool showsOwnDates(qint64 classId) const;

    // Opens the dialog of one class's dates (what its button does).
    void openClass(const SchoolClass& schoolClass);

Q_SIGNALS:
    // A refusal or a failed write, in its own words.
    void failed(const QString& sentence);
    // A write went through.
    void written();

private:
    struct Line {
        LinkButton* dates;
        ThemedLabel* own;
    };

    void buildTable();
    void refreshAmounts();
    static QString cellKey(qint64 classId, qint64 feeHeadId);

    qint64 m_termId;
    TermsEditor& m_editor;
    SetupProviders& m_setup;
    SetupTextControllers& m_texts;
    Term m_term;
    Session m_session;
    QList<FeeHead> m_heads;
    QList<SchoolClass> m_classes;
    QLineEdit* m_name;
    SetupMonthCombo* m_start;
    SetupMonthCombo* m_end;
    SetupMonthCombo* m_billing;
    QToolButton* m_delete;
    QWidget* m_content;
    QWidget* m_table = nullptr;
    QHash<QString, SetupAmountCell*> m_cells;
    QMap<qint64, Line> m_lines;
    // Cells whose text was refused: they keep it until it reads as an amount.
    QSet<QString> m_refused;
};

}  // namespace nivora
