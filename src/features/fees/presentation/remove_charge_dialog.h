#pragma once

#include "core/widgets/content_dialog.h"
#include "features/fees/domain/challan_item.h"

#include <QString>

#include <optional>

class QLineEdit;

namespace nivora {

// Asks before a charge comes off a challan: by how much the total drops, and, both optional,
// why and who is removing it. The answer is the two texts as typed; nothing when cancelled.
class RemoveChargeDialog : public ContentDialog {
    Q_OBJECT

public:
    struct Answer {
        QString reason;
        QString enteredBy;
    };

    RemoveChargeDialog(const ChallanItem& charge, QWidget* parent = nullptr);

    QLineEdit* reasonBox() const { return m_reason; }
    QLineEdit* enteredByBox() const { return m_enteredBy; }

    static std::optional<Answer> ask(QWidget* parent, const ChallanItem& charge);

private:
    QLineEdit* m_reason;
    QLineEdit* m_enteredBy;
};

}  // namespace nivora
