#pragma once

#include "core/widgets/setup_text_controllers.h"

#include <QWidget>

namespace nivora {

class AppScope;
class ApproversCard;
class ArchiveCard;
class BackupCard;
class ChallanLayoutCard;
class ChallanPaperCard;
class InfoBar;
class PageStack;
class SchoolSetupCard;
class SessionsCard;
class SettingSaver;
class SiblingRuleCard;
class TabView;
class TermsStep;

// The page behind "Settings": where the school is kept up after the first-run setup. Six tabs
// of cards ("School", "Terms", "Fees & printing", "Expenses", "Data", "About"), each saving
// what it changes at once; "Open setup" shows the setup wizard over the page until the wizard
// is finished or left. A setting that cannot be saved is said in a bar over the tabs, and its
// control shows the stored value again.
class SettingsScreen : public QWidget {
    Q_OBJECT

public:
    enum Tab { school, terms, feesAndPrinting, expenses, data, about };

    explicit SettingsScreen(AppScope& scope, QWidget* parent = nullptr);

    TabView* tabs() const { return m_tabs; }
    PageStack* stack() const { return m_stack; }
    InfoBar* saveFailureBar() const { return m_saveFailure; }
    SettingSaver& saver() const { return *m_saver; }

    SchoolSetupCard* schoolSetupCard() const { return m_schoolSetup; }
    SessionsCard* sessionsCard() const { return m_sessions; }
    SiblingRuleCard* siblingRuleCard() const { return m_siblingRule; }
    ChallanPaperCard* paperCard() const { return m_paper; }
    ChallanLayoutCard* layoutCard() const { return m_layout; }
    ApproversCard* approversCard() const { return m_approvers; }
    BackupCard* backupCard() const { return m_backup; }
    ArchiveCard* archiveCard() const { return m_archive; }
    TermsStep* termsEditor() const { return m_terms; }

    // Shows the setup wizard over the page; when it is closed, by finishing or by going
    // back, everything it may have changed is read again.
    void openSetup();

private:
    QWidget* buildPage();
    static QWidget* tab(const QList<QWidget*>& cards);

    AppScope& m_scope;
    SettingSaver* m_saver;
    PageStack* m_stack = nullptr;
    TabView* m_tabs = nullptr;
    InfoBar* m_saveFailure = nullptr;
    SchoolSetupCard* m_schoolSetup = nullptr;
    SessionsCard* m_sessions = nullptr;
    SiblingRuleCard* m_siblingRule = nullptr;
    ChallanPaperCard* m_paper = nullptr;
    ChallanLayoutCard* m_layout = nullptr;
    ApproversCard* m_approvers = nullptr;
    BackupCard* m_backup = nullptr;
    ArchiveCard* m_archive = nullptr;
    TermsStep* m_terms = nullptr;
    // The text boxes of the terms editor, kept in step with what it writes.
    SetupTextControllers m_termTexts;
};

}  // namespace nivora
