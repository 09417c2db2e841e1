#pragma once

#include "core/widgets/data_grid.h"
#include "core/widgets/info_bar.h"
#include "features/families/data/family_detail_model.h"

#include <QList>
#include <QWidget>

#include <functional>

class QPushButton;
class QStackedLayout;

namespace nivora {

class AppScope;
class EmptyState;
class FlowLayout;
class KpiTile;
class ThemedLabel;

// The right pane of the Families page for one household: its name and contact line with the
// family's commands, a bar while its sibling discounts need review, four figures of what it
// owes and the table of its children, from which a child is moved up or down or taken out.
// It shows FamilyDetailModel; the page reloads it when the providers it reads change. A write
// that fails is told through `notify` as a warning on the page.
class FamilyDetail : public QWidget {
    Q_OBJECT

public:
    using Notify =
        std::function<void(InfoBarSeverity severity, const QString& title, const QString& text)>;

    FamilyDetail(AppScope& scope, qint64 familyId, Notify notify, QWidget* parent = nullptr);

    qint64 familyId() const { return m_model.familyId(); }
    const FamilyDetailModel& model() const { return m_model; }
    // Reads the family's dues, review and the classes again.
    void reload();

    DataGrid<FamilyDetailModel::ChildRow>* grid() const { return m_grid; }
    InfoBar* reviewBar() const { return m_reviewBar; }
    const QList<KpiTile*>& tiles() const { return m_tiles; }
    // The sentence shown instead of the pane when the family cannot be shown.
    ThemedLabel* message() const { return m_message; }

    static constexpr int rowHeight = 40;

private:
    QWidget* buildHeader();
    void showColumns(bool withAhead);

    void move(int from, int to);
    void unlink(const Student& child);
    void addChild();
    void edit();
    void takePayment();
    // "Sibling discounts", and "Review" on the bar.
    void setSiblings();
    void printChallan();
    void printStatement();
    void remove();
    // Runs a print command; a failure before the preview opens is told on the page.
    void print(const std::function<void()>& command);

    AppScope& m_scope;
    FamilyDetailModel m_model;
    Notify m_notify;
    std::optional<bool> m_columnsWithAhead;

    QStackedLayout* m_stack;
    ThemedLabel* m_message;
    QWidget* m_header = nullptr;
    ThemedLabel* m_name;
    ThemedLabel* m_contact;
    QPushButton* m_takePayment = nullptr;
    InfoBar* m_reviewBar;
    QList<KpiTile*> m_tiles;
    DataGrid<FamilyDetailModel::ChildRow>* m_grid;
};

}  // namespace nivora
