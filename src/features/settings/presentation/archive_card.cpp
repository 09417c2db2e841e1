/*
 * Lets the user pick a session, see its archive figures and archive it, and lists the sessions
 * already archived. ArchiveCardModel holds all state: sessions, the chosen id, the preview, the
 * message, the archives and the busy flag. The card only draws that state. reload() redraws all
 * three parts from the model and runs at construction, when the session list or the archives
 * change, when the message bar is closed, and after an archive. Choosing a session redraws only
 * the preview. Archiving asks for confirmation, then runs the model's archive while the button
 * shows busy.
 */
#include "features/settings/presentation/archive_card.h"

#include "core/core_providers.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/content_dialog.h"
#include "core/widgets/glyph_painter.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/line_list.h"
#include "core/widgets/progress_ring.h"
#include "core/widgets/themed_label.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace nivora {

namespace {

const QString archiveText = QStringLiteral("Archive this session");

// The mark of an archived session: a document, or a warning in orange-red when its file has
// gone.
class ArchiveMark : public QWidget {
public:
    // The mark is fixed at 16 by 16 so each row's text starts at the same place. The object name
    // records which of the two marks it is.
    explicit ArchiveMark(bool missing) : m_missing(missing) {
        setFixedSize(16, 16);
        setObjectName(missing ? QStringLiteral("missingFile") : QStringLiteral("file"));
    }

protected:
    // The mark is painted from m_missing, which is set once at construction.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_missing) {
            GlyphPainter::paint(painter, GlyphPainter::Glyph::warning, rect(),
                                QColor(0xD8, 0x3B, 0x01));
        } else {
            GlyphPainter::paint(painter, GlyphPainter::Glyph::document, rect(),
                                AppTheme::current().colors().textSecondary);
        }
    }

private:
    bool m_missing;
};

}  // namespace

ArchiveCard::ArchiveCard(CoreProviders& core, FeeProviders& fees, QWidget* parent)
    : SectionCard(QStringLiteral("Archive a session"),
                  QStringLiteral("Once a school year is over and every fee is settled, archiving "
                                 "it keeps the day-to-day database fast without losing any "
                                 "history."),
                  parent),
      m_model(core, fees),
      m_message(new InfoBar(InfoBarSeverity::success, QStringLiteral("Done"))),
      m_session(new QComboBox),
      m_preview(new CardFrame),
      m_figures(new LineList(0)),
      m_archive(new QPushButton(archiveText)),
      m_notReady(new InfoBar(InfoBarSeverity::warning, QStringLiteral("Not ready to archive"))),
      m_archived(new QWidget),
      m_archivedLines(new LineList(6)) {
    m_message->setClosable(true);
    m_message->setLongLayout(true);
    m_notReady->setLongLayout(true);
    // The not-ready warning cannot be closed, so it stays for as long as the chosen session is not
    // ready.
    m_notReady->setClosable(false);
    m_session->setPlaceholderText(QStringLiteral("Choose a session"));
    m_session->setMinimumWidth(260);
    m_session->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_archive->setProperty("accent", true);

    auto* figures = new QVBoxLayout(m_preview);
    figures->setContentsMargins(12, 6, 12, 6);
    figures->addWidget(m_figures);

    auto* archivedColumn = new QVBoxLayout(m_archived);
    archivedColumn->setContentsMargins(0, 16, 0, 0);
    archivedColumn->setSpacing(6);
    archivedColumn->addWidget(
        new ThemedLabel(QStringLiteral("Already archived"), TextStyle::bodyStrong));
    archivedColumn->addWidget(m_archivedLines);

    // Each part carries the space above it, so a hidden part leaves no gap.
    m_previewPart = new QWidget;
    auto* previewColumn = new QVBoxLayout(m_previewPart);
    previewColumn->setContentsMargins(0, 12, 0, 0);
    previewColumn->setSpacing(8);
    previewColumn->addWidget(m_preview);
    previewColumn->addWidget(m_archive, 0, Qt::AlignLeft);
    previewColumn->addWidget(m_notReady);

    m_messagePart = new QWidget;
    auto* messageColumn = new QVBoxLayout(m_messagePart);
    messageColumn->setContentsMargins(0, 0, 0, 12);
    messageColumn->addWidget(m_message);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_messagePart);
    column->addWidget(new LabelledField(QStringLiteral("Session"), m_session), 0, Qt::AlignLeft);
    column->addWidget(m_previewPart);
    column->addWidget(m_archived);
    setChild(body);

    // Closing the message clears it in the model first; otherwise reload would show it again.
    connect(m_message, &InfoBar::closed, this, [this] {
        m_model.clearMessage();
        reload();
    });
    // activated fires only on a user's choice, not on the setCurrentIndex calls made by
    // fillSessions.
    connect(m_session, &QComboBox::activated, this, &ArchiveCard::choose);
    connect(m_archive, &QPushButton::clicked, this, &ArchiveCard::archive);
    connect(&core.sessionListProvider, &ProviderBase::changed, this, &ArchiveCard::reload);
    connect(&m_model.archivesProvider, &ProviderBase::changed, this, &ArchiveCard::reload);
    reload();
}

void ArchiveCard::reload() {
    fillSessions();
    showPreview();
    showArchived();
}

void ArchiveCard::fillSessions() {
    // Signals are blocked while the list is rebuilt, so clearing and refilling are not taken as
    // choices.
    const QSignalBlocker blocker(m_session);
    m_session->clear();
    for (const Session& session : m_model.sessions()) {
        // id is dereferenced here, so every session the model lists must have one.
        m_session->addItem(session.label(), QVariant::fromValue(*session.id));
    }
    const std::optional<qint64>& chosen = m_model.chosen();
    // The model's choice decides the selection. A chosen id missing from the list, or no choice at
    // all, leaves the combo on its placeholder.
    m_session->setCurrentIndex(chosen ? m_session->findData(QVariant::fromValue(*chosen)) : -1);
}

void ArchiveCard::showPreview() {
    const std::optional<ArchiveCardModel::Message>& message = m_model.message();
    if (message) {
        m_message->show(
            message->isError ? InfoBarSeverity::error : InfoBarSeverity::success,
            message->isError ? QStringLiteral("Cannot archive") : QStringLiteral("Done"),
            message->text);
    }
    // The message part, with its bottom gap, shows only while the model holds a message.
    m_messagePart->setVisible(message.has_value());

    const std::optional<ArchivePreview>& preview = m_model.preview();
    m_previewPart->setVisible(preview.has_value());
    // With a preview, exactly one of the archive button and the not-ready warning shows, picked by
    // canArchive.
    m_archive->setVisible(preview && m_model.canArchive());
    m_notReady->setVisible(preview && !m_model.canArchive());
    // Without a preview the part is hidden and the old figures are left as they were.
    if (!preview) {
        return;
    }
    QList<QWidget*> lines;
    for (const ArchiveCardModel::Figure& figure : ArchiveCardModel::figures(*preview)) {
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("figure"));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 3, 0, 3);
        row->addWidget(new ThemedLabel(figure.label, TextStyle::body, ThemeColor::textSecondary),
                       1);
        auto* value = new ThemedLabel(figure.value);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(value);
        lines.append(line);
    }
    m_figures->setLines(lines);
    // The text is set for every preview, then visibility is set again from canArchive so that a
    // ready session keeps the bar hidden.
    m_notReady->show(InfoBarSeverity::warning, QStringLiteral("Not ready to archive"),
                     m_model.notReadyText());
    m_notReady->setVisible(!m_model.canArchive());
}

void ArchiveCard::showArchived() {
    const QList<ArchivedSession> archives = m_model.archives();
    // The "Already archived" part hides when nothing has been archived.
    m_archived->setVisible(!archives.isEmpty());
    QList<QWidget*> lines;
    for (const ArchivedSession& archived : archives) {
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("archived"));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        // A warning mark replaces the document mark when the archive's file no longer exists.
        row->addWidget(new ArchiveMark(!archived.fileExists()));
        row->addWidget(new ThemedLabel(ArchiveCardModel::archivedRowText(archived)), 1);
        lines.append(line);
    }
    m_archivedLines->setLines(lines);
}

void ArchiveCard::choose(int index) {
    const QVariant id = m_session->itemData(index);
    // An index with no item data is ignored, and the model's choice stays as it was.
    if (!id.isValid()) {
        return;
    }
    m_model.choose(id.toLongLong());
    // Only the preview is redrawn, since the combo already shows the new choice.
    showPreview();
}

void ArchiveCard::archive() {
    // There is nothing to archive without a chosen session, and a second press during an archive
    // is ignored.
    if (!m_model.chosen() || m_model.isBusy()) {
        return;
    }
    // The confirm dialog runs its own event loop. If the card is destroyed meanwhile, the QPointer
    // is null and nothing more happens.
    QPointer<ArchiveCard> self(this);
    const bool yes =
        ContentDialog::confirm(this, m_model.confirmTitle(), m_model.confirmText(),
                               QStringLiteral("Archive"), QStringLiteral("Cancel"), 368);
    if (!yes || !self) {
        return;
    }
    // The previous result is hidden before the new archive starts, so it does not show while the
    // work runs.
    m_model.startArchive();
    m_messagePart->hide();
    // archive() runs on this thread between the two setBusy calls. The button shows busy for that
    // time and gets its text back afterwards.
    ProgressRing::setBusy(*m_archive, true, archiveText);
    m_model.archive();
    ProgressRing::setBusy(*m_archive, false, archiveText);
    // reload draws the model's new message, sessions and archives once the archive has finished.
    reload();
}

}  // namespace nivora
