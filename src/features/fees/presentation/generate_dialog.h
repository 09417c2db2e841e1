#pragma once

#include "core/widgets/content_dialog.h"
#include "core/widgets/data_grid.h"
#include "features/fees/data/generate_dialog_model.h"

#include <QList>

#include <optional>

class QCheckBox;
class QComboBox;
class QStackedLayout;

namespace nivora {

class AppScope;
class EmptyState;
class KpiTile;
class NumberBox;

// The monthly billing run in two steps. First the session, the month and year and the classes
// to bill; "Preview" then shows what every student of those classes would be billed, who is
// skipped and why, and the primary button stores every billable challan in one write. It
// shows GenerateDialogModel and forwards every choice to it; it is accepted once the challans
// are stored and the fee providers refreshed, and count() then gives how many.
class GenerateDialog : public ContentDialog {
    Q_OBJECT

public:
    GenerateDialog(GenerateDialogModel model, QWidget* parent = nullptr);

    const GenerateDialogModel& model() const { return m_model; }
    const std::optional<int>& count() const { return m_count; }

    // The first step's controls and the second step's contents, for tests.
    QComboBox* sessionBox() const { return m_session; }
    QComboBox* monthBox() const { return m_month; }
    NumberBox* yearBox() const { return m_year; }
    QList<QCheckBox*> classBoxes() const { return m_classBoxes; }
    const QList<KpiTile*>& tiles() const { return m_tiles; }
    InfoBar* skippedBar() const { return m_skipped; }
    InfoBar* cancelledBar() const { return m_cancelled; }
    DataGrid<ChallanDraft>* draftGrid() const { return m_grid; }

    static constexpr int bodyHeight = 460;
    static constexpr int classBoxWidth = 180;

private:
    QWidget* buildChooseStep();
    QWidget* buildCheckStep();
    void fillClasses();
    void showDrafts();
    // Shows the model: the step, the title, the buttons and the error.
    void refresh();
    void advance();

    GenerateDialogModel m_model;
    std::optional<int> m_count;

    QStackedLayout* m_steps = nullptr;
    QComboBox* m_session = nullptr;
    QComboBox* m_month = nullptr;
    NumberBox* m_year = nullptr;
    QWidget* m_classes = nullptr;
    QList<QCheckBox*> m_classBoxes;
    EmptyState* m_noClasses = nullptr;
    QList<KpiTile*> m_tiles;
    InfoBar* m_skipped = nullptr;
    InfoBar* m_cancelled = nullptr;
    DataGrid<ChallanDraft>* m_grid = nullptr;
};

// Runs the billing run of a month over `parent`; the number of challans generated, nothing
// when the dialog is closed without generating.
std::optional<int> showGenerateDialog(QWidget* parent, AppScope& scope);

}  // namespace nivora
