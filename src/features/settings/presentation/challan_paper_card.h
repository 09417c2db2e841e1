#pragma once

#include "core/widgets/section_card.h"

class QComboBox;

namespace nivora {

class SettingSaver;

// "Challan paper size": the paper a challan is laid out for by default, saved as soon as it
// is chosen. A stored size the program does not know shows as A4.
class ChallanPaperCard : public SectionCard {
    Q_OBJECT

public:
    explicit ChallanPaperCard(SettingSaver& saver, QWidget* parent = nullptr);

    QComboBox* sizeBox() const { return m_size; }
    // Shows the stored settings again.
    void reload();

private:
    SettingSaver& m_saver;
    QComboBox* m_size;
};

}  // namespace nivora
