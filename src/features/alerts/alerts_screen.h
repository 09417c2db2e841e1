#pragma once

#include "core/widgets/data_grid.h"
#include "core/widgets/provider_page.h"
#include "features/alerts/domain/fee_alert.h"

#include <QList>

class QStackedLayout;

namespace nivora {

class AppScope;
class EmptyState;
class InfoBar;
class KpiTile;

// Everyone who owes money that is overdue or about to fall due, longest overdue first, with
// four figures above them and, while sibling discounts need review, a warning above it all.
// Choosing a student makes them the selected student of the Students page. A summary that
// cannot be read shows its error, never an empty list.
class AlertsScreen : public ProviderPage {
    Q_OBJECT

public:
    explicit AlertsScreen(AppScope& scope, QWidget* parent = nullptr);

    // Reads the summary, the settings and the sibling reviews again.
    void reload() override;

    InfoBar* reviewsBar() const { return m_reviews; }
    InfoBar* errorBar() const { return m_error; }
    EmptyState* emptyState() const { return m_empty; }
    const QList<KpiTile*>& tiles() const { return m_tiles; }
    DataGrid<FeeAlert>* grid() const { return m_grid; }
    QWidget* shownContent() const;

    static constexpr int rowHeight = 46;

private:
    void showReviews();

    AppScope& m_scope;
    QWidget* m_reviewsBox;
    InfoBar* m_reviews;
    QStackedLayout* m_content;
    InfoBar* m_error;
    EmptyState* m_empty;
    QWidget* m_list;
    QList<KpiTile*> m_tiles;
    DataGrid<FeeAlert>* m_grid;
};

}  // namespace nivora
