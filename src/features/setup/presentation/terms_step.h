#pragma once

#include "core/academics/session.h"
#include "features/setup/presentation/setup_step_body.h"

#include <QList>
#include <QMap>

#include <memory>

class QPushButton;
class QVBoxLayout;

namespace nivora {

class CoreProviders;
class EmptyState;
class InfoBar;
class SectionCard;
class SetupProviders;
class SetupTermCard;
class TermsEditor;
class ThemedLabel;

// The terms editor: the school's terms with when each runs, the month its charges land on and
// what each class pays for each charge billed by term; a class may have dates of its own.
// Everything is written the moment it is edited and read back from the database, so the same
// editor serves as the wizard's Terms step and as the Terms tab of Settings (inside a text
// store of its own). A refusal or a failed write is shown in the bar at its top until the next
// write goes through.
class TermsStep : public SetupStepBody {
    Q_OBJECT

public:
    TermsStep(CoreProviders& core, SetupProviders& setup, SetupTextControllers& texts,
              QWidget* parent = nullptr);
    ~TermsStep() override;

    // The editor reads the database, not the wizard's state.
    void follow(const SetupState&) override {}

    InfoBar* errorBar() const { return m_error; }
    SectionCard* termsCard() const { return m_card; }
    QPushButton* addButton() const { return m_add; }
    EmptyState* noTermHeads() const { return m_noHeads; }
    ThemedLabel* noTermsLine() const { return m_noTerms; }
    QList<SetupTermCard*> cards() const;

    // What "Add term" does for one of the sessions it offers.
    void addTerm(int sessionIndex);

private:
    void refresh();
    void showFailure(const QString& sentence);

    CoreProviders& m_core;
    SetupProviders& m_setup;
    SetupTextControllers& m_texts;
    std::unique_ptr<TermsEditor> m_editor;
    InfoBar* m_error;
    SectionCard* m_empty;
    EmptyState* m_noHeads;
    SectionCard* m_card;
    QPushButton* m_add;
    ThemedLabel* m_noTerms;
    QVBoxLayout* m_cardsLayout;
    // Ordered as the term list orders them.
    QList<qint64> m_order;
    QMap<qint64, SetupTermCard*> m_cards;
    QList<Session> m_offered;
};

}  // namespace nivora
