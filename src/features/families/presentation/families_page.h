#pragma once

#include "core/widgets/info_bar.h"
#include "core/widgets/provider_page.h"
#include "features/families/domain/family_summary.h"
#include "features/families/presentation/family_detail.h"

#include <QList>
#include <QPointer>

#include <optional>

class QStackedLayout;

namespace nivora {

class AppScope;
class EmptyState;
class FamilyListPane;

// The Families page: the list of families on the left and the selected family's detail on the
// right, with the page's commands in its header ("New family", "Find families", "Print family
// challans") and a notice under it that tells the outcome of a command or a failed write. It
// writes nothing itself: the dialogs and the detail write and refresh the family providers,
// which the page follows.
class FamiliesPage : public ProviderPage {
    Q_OBJECT

public:
    explicit FamiliesPage(AppScope& scope, QWidget* parent = nullptr);

    void reload() override;

    FamilyListPane* listPane() const { return m_list; }
    // The detail of the selected family, or null when none is selected.
    FamilyDetail* detail() const { return m_detail; }
    // "No family selected".
    EmptyState* noSelection() const { return m_noSelection; }
    InfoBar* notice() const { return m_notice; }

    // Shows a command's outcome on the page until it is closed or the next one replaces it.
    void notify(InfoBarSeverity severity, const QString& title, const QString& text);

    // The page commands.
    void newFamily();
    // Proposes households among the students on the roll and says how many were linked.
    void find();
    void printAll();

private:
    void showDetail(std::optional<qint64> familyId);

    AppScope& m_scope;
    // The rows last loaded: a list that fails to load again keeps showing them.
    QList<FamilySummary> m_rows;

    InfoBar* m_notice;
    FamilyListPane* m_list;
    QWidget* m_detailHost;
    QStackedLayout* m_detailStack;
    EmptyState* m_noSelection;
    QPointer<FamilyDetail> m_detail;
};

}  // namespace nivora
