#pragma once

#include "core/security/approver.h"
#include "core/widgets/section_card.h"
#include "features/settings/data/approver_change_form.h"

#include <optional>

class QPushButton;

namespace nivora {

class CoreProviders;
class InfoBar;
class LineList;

// "People who can void": the people who approve sensitive actions with their own PIN, each
// with their role, a lock while one lasts, and "Rename", "Reset PIN" and "Remove"; below them
// "Add a person" and "Change my PIN". With nobody on the list it offers only "Set up the
// owner". Every change goes through ApproverChangeDialog; the card reads the list again after
// each one and whenever the approvers change.
class ApproversCard : public SectionCard {
    Q_OBJECT

public:
    explicit ApproversCard(CoreProviders& core, QWidget* parent = nullptr);

    InfoBar* noticeBar() const { return m_notice; }
    QPushButton* firstOwnerButton() const { return m_firstOwner; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* ownPinButton() const { return m_ownPin; }

    void reload();

private:
    QWidget* line(const Approver& person, const QDateTime& now);
    void open(ApproverChange change, std::optional<Approver> target = std::nullopt);

    CoreProviders& m_core;
    InfoBar* m_notice;
    QPushButton* m_firstOwner;
    LineList* m_lines;
    QWidget* m_listButtons;
    QPushButton* m_add;
    QPushButton* m_ownPin;
};

}  // namespace nivora
