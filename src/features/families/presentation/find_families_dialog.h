#pragma once

#include "core/widgets/content_dialog.h"
#include "features/families/data/find_families_model.h"

#include <QList>

#include <optional>

class QCheckBox;
class QVBoxLayout;

namespace nivora {

class FamilyProviders;
class ThemedLabel;

// Proposes the households among the students on the roll who share a father's CNIC or a
// guardian phone, one ticked card each (the CNIC matches ticked at first), and links the
// ticked ones in one go. A household that cannot be written stops the run with its sentence
// in the error bar; the ones written before it are refreshed on the page and leave the list.
// It is accepted once every ticked household is written; linked() then gives how many.
class FindFamiliesDialog : public ContentDialog {
    Q_OBJECT

public:
    explicit FindFamiliesDialog(FamilyProviders& families, QWidget* parent = nullptr);

    const FindFamiliesModel& model() const { return m_model; }
    // The check box of each household still listed, in list order.
    const QList<QCheckBox*>& checkBoxes() const { return m_boxes; }
    // "No students on the roll share ..." when nothing was found.
    ThemedLabel* emptyLine() const { return m_empty; }

    static constexpr int bodyHeight = 460;

private:
    void showCards();
    void refreshButton();
    void link();

    FindFamiliesModel m_model;
    QVBoxLayout* m_cards = nullptr;
    QList<QCheckBox*> m_boxes;
    ThemedLabel* m_empty = nullptr;
};

// Opens the dialog over `parent`. The number of households linked; nothing when it was
// cancelled before any was.
std::optional<int> showFindFamiliesDialog(QWidget* parent, FamilyProviders& families);

}  // namespace nivora
