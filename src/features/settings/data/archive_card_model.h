#pragma once

#include "core/academics/session.h"
#include "core/database/archive_preview.h"
#include "core/database/archived_session.h"
#include "core/state/provider.h"
#include "features/settings/domain/card_message.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace nivora {

class ArchiveService;
class CoreProviders;
class FeeProviders;

// What the archive card of the settings page shows and does: the sessions to choose from,
// the preview of the chosen one with what stops it being archived, archiving it, and the
// sessions already archived with their files. Every failure ends as the card's message.
class ArchiveCardModel {
public:
    using Message = CardMessage;
    struct Figure {
        QString label;
        QString value;

        bool operator==(const Figure&) const = default;
    };

    ArchiveCardModel(CoreProviders& core, FeeProviders& fees);

    // Every session, newest start first; empty while they cannot be read.
    QList<Session> sessions() const;
    // Every archived session, newest start first; read again after each archive.
    Provider<QList<ArchivedSession>> archivesProvider;
    QList<ArchivedSession> archives();

    const std::optional<qint64>& chosen() const { return m_chosen; }
    const std::optional<ArchivePreview>& preview() const { return m_preview; }
    // Chooses a session and loads its preview; the message is cleared first.
    void choose(qint64 sessionId);
    // A preview without a blocker and with at least one challan.
    bool canArchive() const;
    // Why the previewed session cannot be archived.
    QString notReadyText() const;
    // The six lines of the preview: counts, then amounts.
    static QList<Figure> figures(const ArchivePreview& preview);

    QString confirmTitle() const;
    QString confirmText() const;

    bool isBusy() const { return m_busy; }
    // Marks an archive as running and clears the message.
    void startArchive();
    // Archives the chosen session; every fee list and figure then drops its challans. On
    // success the choice and the preview are cleared and the message names the file; on a
    // failure the preview stays and the message says why. Busy is cleared in every case.
    void archive();

    const std::optional<Message>& message() const { return m_message; }
    void clearMessage() { m_message.reset(); }

    // "2024-25  ·  archived 20/04/2025", with "  ·  file missing" when the file has gone.
    static QString archivedRowText(const ArchivedSession& archived);

private:
    ArchiveService& service() const;

    CoreProviders& m_core;
    FeeProviders& m_fees;
    std::optional<qint64> m_chosen;
    std::optional<ArchivePreview> m_preview;
    std::optional<Message> m_message;
    bool m_busy = false;
};

}  // namespace nivora
