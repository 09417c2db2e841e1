#pragma once

#include "core/academics/session.h"
#include "core/widgets/section_card.h"

#include <QList>
#include <QMap>

#include <optional>

class QPushButton;

namespace nivora {

class CoreProviders;
class InfoBar;
class LineList;

// The "Academic sessions" card of the settings page: every session with its dates and number
// of class rows, a switch that opens or closes it, "Edit", and "New session", which may copy
// another session's classes and fees. It follows the lists of sessions and classes.
class SessionsCard : public SectionCard {
    Q_OBJECT

public:
    explicit SessionsCard(CoreProviders& core, QWidget* parent = nullptr);

    QPushButton* newButton() const { return m_new; }
    InfoBar* doneBar() const { return m_done; }
    InfoBar* failureBar() const { return m_failure; }

    void reload();

private:
    QWidget* line(const Session& session, int classCount);
    void openDialog(std::optional<Session> existing);
    void toggleActive(const Session& session, bool active);

    CoreProviders& m_core;
    QPushButton* m_new;
    InfoBar* m_done;
    InfoBar* m_failure;
    LineList* m_lines;
    QList<Session> m_sessions;
};

}  // namespace nivora
