/*
 * Backs the archive card of the settings page. choose() reads a preview of one session through
 * ArchiveService, and canArchive() and the text helpers read that preview. archive() archives the
 * chosen session and leaves the outcome as the card's message. Lists that cannot be read come back
 * empty, while a failed preview or archive becomes a message through failureSentence. After every
 * archive attempt the fee providers, the session list and archivesProvider are invalidated so
 * everything reads again.
 */
#include "features/settings/data/archive_card_model.h"

#include "core/core_providers.h"
#include "core/database/archive_service.h"
#include "core/fmt.h"
#include "features/fees/data/refresh_fees.h"
#include "features/settings/data/failure_sentence.h"

#include <QDir>

#include <exception>

namespace nivora {

namespace {

// A middle dot with two spaces on each side, placed between the parts of an archived row.
const QString separator = QStringLiteral("  \u00B7  ");

}  // namespace

ArchiveCardModel::ArchiveCardModel(CoreProviders& core, FeeProviders& fees)
    : archivesProvider([&core](ProviderContext& context) {
          // Lists the archived sessions through the ArchiveService that the provider currently
          // holds.
          return context.watch(core.archiveServiceProvider)->archives();
      }),
      m_core(core),
      m_fees(fees) {}

ArchiveService& ArchiveCardModel::service() const {
    return *m_core.archiveServiceProvider.read();
}

QList<Session> ArchiveCardModel::sessions() const {
    // Any std::exception, not just a database one, leaves the card with no sessions to offer.
    try {
        return m_core.sessionListProvider.read();
    } catch (const std::exception&) {
        return {};
    }
}

QList<ArchivedSession> ArchiveCardModel::archives() {
    try {
        return archivesProvider.read();
    } catch (const std::exception&) {
        return {};
    }
}

void ArchiveCardModel::choose(qint64 sessionId) {
    // The choice is kept even when the preview cannot be read; the old preview and message are
    // dropped first, so a failed read never shows the previous session's figures.
    m_chosen = sessionId;
    m_preview.reset();
    m_message.reset();
    try {
        m_preview = service().preview(sessionId);
    } catch (const std::exception& error) {
        m_message =
            Message{failureSentence(error, QStringLiteral("Could not read this session: ")), true};
    }
}

bool ArchiveCardModel::canArchive() const {
    // False with no preview, with a blocker, or with zero challans.
    return m_preview && !m_preview->blocker && m_preview->challans > 0;
}

QString ArchiveCardModel::notReadyText() const {
    if (m_preview && m_preview->blocker) {
        return *m_preview->blocker;
    }
    // Said when there is no preview, or when there is no blocker but zero challans.
    return QStringLiteral("This session cannot be archived yet.");
}

QList<ArchiveCardModel::Figure> ArchiveCardModel::figures(const ArchivePreview& preview) {
    return {
        {QStringLiteral("Challans"), QString::number(preview.challans)},
        {QStringLiteral("Payments"), QString::number(preview.payments)},
        {QStringLiteral("Students"), QString::number(preview.students)},
        {QStringLiteral("Billed"), preview.billed.format()},
        {QStringLiteral("Collected"), preview.collected.format()},
        {QStringLiteral("Outstanding"), preview.outstanding.format()},
    };
}

QString ArchiveCardModel::confirmTitle() const {
    const QString name =
        m_preview && !m_preview->name.isEmpty() ? m_preview->name : QStringLiteral("this session");
    // With no preview, or one without a name, this gives "Archive this session?".
    return QStringLiteral("Archive %1?").arg(name);
}

QString ArchiveCardModel::confirmText() const {
    // Both counts fall back to 0 when there is no preview.
    return QStringLiteral(
               "Its %1 challans and %2 payments move into a separate file. Reports "
               "still include them. This cannot be undone from inside the app, so "
               "take a backup first if you are unsure.")
        .arg(m_preview ? m_preview->challans : 0)
        .arg(m_preview ? m_preview->payments : 0);
}

void ArchiveCardModel::startArchive() {
    m_busy = true;
    m_message.reset();
}

void ArchiveCardModel::archive() {
    // Without a choice nothing changes, not even busy or the message.
    if (!m_chosen) {
        return;
    }
    // Set here as well, so a call made without startArchive() still counts as busy while it runs.
    m_busy = true;
    try {
        const ArchivedSession archived = service().archive(*m_chosen);
        // Cleared only on success; on a failure the choice and preview stay so the card still
        // shows them.
        m_chosen.reset();
        m_preview.reset();
        m_message = Message{
            QStringLiteral("Archived to ") + QDir::toNativeSeparators(archived.filePath), false};
    } catch (const std::exception& error) {
        m_message = Message{
            failureSentence(error, QStringLiteral("Could not archive this session: ")), true};
    }
    // Also after a failure: a failed run may still have marked or removed rows.
    refreshFees(m_fees);
    m_core.sessionListProvider.invalidate();
    archivesProvider.invalidate();
    m_busy = false;
}

QString ArchiveCardModel::archivedRowText(const ArchivedSession& archived) {
    QString text =
        archived.name + separator + QStringLiteral("archived ") + Fmt::date(archived.archivedAt);
    // Checked on each call, so a file deleted after archiving shows as missing the next time the
    // row is drawn.
    if (!archived.fileExists()) {
        text += separator + QStringLiteral("file missing");
    }
    return text;
}

}  // namespace nivora
