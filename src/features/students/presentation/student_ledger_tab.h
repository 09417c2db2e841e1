#pragma once

#include "features/fees/domain/ledger_entry.h"

#include <QWidget>

class QGridLayout;
class QPushButton;
class QStackedWidget;

namespace nivora {

class AppScope;
class DeferredReload;
class EmptyState;
class KpiTile;
class ThemedLabel;
template <typename T>
class DataGrid;

// A student's statement of account, the "Fee Ledger" tab of the detail and the body of the
// full-page ledger: the figures, "Statement of account" with the page's buttons, and every
// billed month as a group of ledger lines with its status, balance, charges, instalment plan and
// printer, then the advances held. It follows the student's ledger, which every fee write
// refreshes.
class StudentLedgerTab : public QWidget {
    Q_OBJECT

public:
    // `maximized` is the full-page ledger's own body, which offers no "Maximize".
    StudentLedgerTab(AppScope& scope, qint64 studentId, bool maximized, QWidget* parent = nullptr);

    DataGrid<LedgerEntry>* grid() const { return m_grid; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildStatement();
    // The figure tiles side by side, or two to a line where a figure would be cut.
    void arrangeTiles();
    void buildGrid();
    void reload();

    AppScope& m_scope;
    qint64 m_studentId;
    bool m_maximized;
    DeferredReload* m_reload;
    // The name on the loaded ledger, for the buttons that open the ledger elsewhere.
    QString m_studentName;

    QStackedWidget* m_states = nullptr;
    EmptyState* m_missing = nullptr;
    EmptyState* m_noChallans = nullptr;
    QWidget* m_statement = nullptr;
    QGridLayout* m_tiles = nullptr;
    QList<KpiTile*> m_tileWidgets;
    int m_tilesPerLine = 0;
    ThemedLabel* m_asAt = nullptr;
    DataGrid<LedgerEntry>* m_grid = nullptr;
};

}  // namespace nivora
