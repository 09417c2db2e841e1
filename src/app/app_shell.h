#pragma once

#include <QWidget>

#include <functional>
#include <map>

class QStackedWidget;

namespace nivora {

class AppScope;
class NavigationPane;
class PageStack;
class ProviderBase;
class ThemeModeNotifier;

// The main window's frame once the school is set up: the navigation pane with the school's
// logo and name, the pages, two count badges, the settings page and the theme switch. When
// it is created it makes the automatic daily backup if one is due.
class AppShell : public QWidget {
    Q_OBJECT

public:
    enum Page { dashboard, students, families, fees, expenses, alerts, reports, settings };
    static constexpr int pageCount = 8;

    AppShell(AppScope& scope, ThemeModeNotifier& themeMode, QWidget* parent = nullptr);

    NavigationPane& pane() const { return *m_pane; }
    // The pages over the whole window (the full-page student ledger); the navigation and the
    // pages are its root.
    PageStack& routes() const { return *m_routes; }
    int currentPage() const;
    void showPage(int page);
    QWidget* pageWidget(int page) const;

    // Keeps the badge of `page` at the count `count` gives, read again whenever `provider`
    // changes; a count that cannot be read (still loading, or failed) shows no badge.
    void followBadge(int page, ProviderBase& provider, std::function<int()> count);

    // Reads the school's name and logo again for the pane's header.
    void refreshHeader();

    // The automatic backup, run once after the shell's first frame: returns true when a
    // backup was made. A BackupException is ignored; any other failure is shown to the user.
    bool maybeAutoBackup();

Q_SIGNALS:
    void autoBackupFinished(bool made);

private:
    QWidget* makePage(int page);
    void updateThemeAction();

    AppScope& m_scope;
    ThemeModeNotifier& m_themeMode;
    PageStack* m_routes;
    QWidget* m_frame;
    NavigationPane* m_pane;
    QStackedWidget* m_content;
    std::map<int, QWidget*> m_pages;
    int m_themeAction = -1;
};

}  // namespace nivora
