#pragma once

#include "core/widgets/section_card.h"
#include "features/settings/data/archive_card_model.h"

class QComboBox;
class QPushButton;

namespace nivora {

class CoreProviders;
class FeeProviders;
class InfoBar;
class LineList;

// "Archive a session": choose a session to see its challans, payments, students and money;
// a settled one is archived after a confirmation into a file of its own, and one that is not
// says why. Below, the sessions already archived, marked when their file has gone.
class ArchiveCard : public SectionCard {
    Q_OBJECT

public:
    ArchiveCard(CoreProviders& core, FeeProviders& fees, QWidget* parent = nullptr);

    ArchiveCardModel& model() { return m_model; }
    QComboBox* sessionBox() const { return m_session; }
    InfoBar* messageBar() const { return m_message; }
    InfoBar* notReadyBar() const { return m_notReady; }
    QPushButton* archiveButton() const { return m_archive; }
    QWidget* previewCard() const { return m_preview; }

    void reload();

private:
    void fillSessions();
    void showPreview();
    void showArchived();
    void choose(int index);
    void archive();

    ArchiveCardModel m_model;
    InfoBar* m_message;
    QComboBox* m_session;
    QWidget* m_messagePart = nullptr;
    QWidget* m_previewPart = nullptr;
    QWidget* m_preview;
    LineList* m_figures;
    QPushButton* m_archive;
    InfoBar* m_notReady;
    QWidget* m_archived;
    LineList* m_archivedLines;
};

}  // namespace nivora
