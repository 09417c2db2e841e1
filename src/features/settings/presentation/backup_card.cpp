/*
 * Builds the "Backup and restore" card and wires each control to a BackupCardModel, which holds
 * the state and does the work; the card only reads the model back into widgets. Each action
 * (backing up, saving the folder, switching automatic backup, cancelling a restore) calls the
 * model and then reload or showMessage, so the bars, folder line, last-backup text and backup list
 * match the model again. refresh asks the model to refresh before redrawing, while reload only
 * redraws from what the model reports. reload also runs on every show and whenever the app
 * settings provider signals a change. A restore passes two confirmations: the model stages the
 * backup, then the card may close the database and call m_closeApp.
 */
#include "features/settings/presentation/backup_card.h"

#include "core/core_providers.h"
#include "core/widgets/content_dialog.h"
#include "core/widgets/glyph_painter.h"
#include "core/widgets/icon_mark.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/line_list.h"
#include "core/widgets/link_button.h"
#include "core/widgets/number_box.h"
#include "core/widgets/progress_ring.h"
#include "core/widgets/themed_label.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <exception>

namespace nivora {

namespace {

// One constant is passed to both setBusy calls, so the button gets the same text back when the
// busy ring ends.
const QString backUpText = QStringLiteral("Back up now");
// Width passed to both restore confirmations so the two questions open at the same size.
constexpr int questionWidth = 368;

ThemedLabel* heading(const QString& text) {
    return new ThemedLabel(text, TextStyle::bodyStrong);
}

ThemedLabel* caption(const QString& text) {
    auto* label = new ThemedLabel(text, TextStyle::caption, ThemeColor::textSecondary);
    label->setWordWrap(true);
    return label;
}

}  // namespace

BackupCard::BackupCard(CoreProviders& core, SettingSaver& saver, QWidget* parent)
    : SectionCard(QStringLiteral("Backup and restore"),
                  QStringLiteral("Each backup is one .zip file holding the whole database and "
                                 "every archived year. Keep it somewhere a disk failure or a "
                                 "lost laptop cannot reach."),
                  parent),
      m_model(core, saver),
      m_closeApp([] { QCoreApplication::exit(0); }),
      m_backUp(new QPushButton(backUpText)),
      m_pending(new InfoBar(InfoBarSeverity::warning, QStringLiteral("A restore is waiting"),
                            QStringLiteral("A backup will be loaded the next time you open the "
                                           "app. Cancel it if you did not mean to restore."))),
      m_message(new InfoBar(InfoBarSeverity::success, QStringLiteral("Done"))),
      m_onlyHere(new InfoBar(
          InfoBarSeverity::warning, QStringLiteral("Your backups are only on this PC"),
          QStringLiteral("Set the folder below to one inside your Google Drive, OneDrive or "
                         "Dropbox desktop app. That app then uploads every backup for you, with "
                         "no sign-in needed here. Without that, a broken hard drive takes the "
                         "backups with it."))),
      m_folder(new QLineEdit),
      m_saveFolder(new QPushButton(QStringLiteral("Save"))),
      m_openFolder(new QPushButton(GlyphPainter::themedIcon(GlyphPainter::Glyph::folder),
                                   QStringLiteral("Open folder"))),
      m_folderLine(new ThemedLabel({}, TextStyle::body, ThemeColor::textSecondary)),
      m_auto(new QCheckBox(QStringLiteral("Back up automatically once a day"))),
      m_keep(new NumberBox),
      m_last(new ThemedLabel({}, TextStyle::body, ThemeColor::textSecondary)),
      m_backups(new LineList(6)),
      m_chooseFile(new QPushButton(GlyphPainter::themedIcon(GlyphPainter::Glyph::folderOpen),
                                   QStringLiteral("Choose backup file..."))) {
    m_backUp->setProperty("accent", true);
    setTrailing(m_backUp);

    // All three bars start hidden; reload and showMessage decide when each appears.
    for (InfoBar* bar : {m_pending, m_message, m_onlyHere}) {
        bar->setLongLayout(true);
        bar->setClosable(false);
        bar->hide();
    }
    auto* cancelRestore = new QPushButton(QStringLiteral("Cancel restore"));
    m_pending->setAction(cancelRestore);
    // Only the result bar can be dismissed. Closing it clears the model's message through the
    // closed connection below, so a later showMessage does not bring it back.
    m_message->setClosable(true);
    m_folderLine->setWordWrap(true);

    m_folder->setObjectName(QStringLiteral("backupFolder"));
    m_folder->setPlaceholderText(
        QStringLiteral("e.g. C:\\Users\\you\\Google Drive\\Nivora "
                       "Backups"));
    auto* folderRow = new QHBoxLayout;
    folderRow->setSpacing(8);
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(m_saveFolder);
    folderRow->addWidget(m_openFolder);

    m_keep->setSpinButtons(true);
    // The box offers 1 to 100, but the model still decides; a count it rejects is put back by the
    // handlers below.
    m_keep->setRange(1, 100);
    m_keep->setFixedWidth(128);
    auto* keepRow = new QHBoxLayout;
    keepRow->setSpacing(8);
    keepRow->addWidget(new ThemedLabel(QStringLiteral("Keep the newest")));
    keepRow->addWidget(m_keep);
    keepRow->addWidget(new ThemedLabel(QStringLiteral("backups")));
    keepRow->addStretch(1);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(m_pending);
    column->addWidget(m_message);
    column->addWidget(m_onlyHere);
    auto* folderField = new QVBoxLayout;
    folderField->setSpacing(4);
    folderField->addWidget(new ThemedLabel(QStringLiteral("Backup folder")));
    folderField->addLayout(folderRow);
    folderField->addWidget(m_folderLine);
    column->addLayout(folderField);
    column->addWidget(m_auto, 0, Qt::AlignLeft);
    column->addLayout(keepRow);
    column->addWidget(m_last);
    column->addSpacing(6);
    column->addWidget(heading(QStringLiteral("Available backups")));
    column->addWidget(m_backups);
    column->addSpacing(6);
    column->addWidget(heading(QStringLiteral("Restore from a file")));
    column->addWidget(caption(QStringLiteral(
        "Setting up a new PC, or given a backup on a USB drive or by email? Choose that .zip "
        "file directly. There is no need to move it into the folder above first.")));
    column->addWidget(m_chooseFile, 0, Qt::AlignLeft);
    setChild(body);

    connect(m_backUp, &QPushButton::clicked, this, &BackupCard::backUpNow);
    // Cancelling changes what the model reports, so reload runs to hide the pending bar and redraw
    // the rest.
    connect(cancelRestore, &QPushButton::clicked, this, [this] {
        m_model.cancelPendingRestore();
        reload();
    });
    connect(m_message, &InfoBar::closed, this, [this] { m_model.clearMessage(); });
    connect(m_saveFolder, &QPushButton::clicked, this, &BackupCard::saveFolder);
    connect(m_folder, &QLineEdit::returnPressed, this, &BackupCard::saveFolder);
    // showMessage afterwards shows or hides whatever message the model now holds.
    connect(m_openFolder, &QPushButton::clicked, this, [this] {
        m_model.revealFolder();
        showMessage();
    });
    // clicked fires only on a user click, not on setChecked, so redrawing the box never saves it.
    // A refused change reloads to put the box back to the stored state.
    connect(m_auto, &QCheckBox::clicked, this, [this](bool checked) {
        if (!m_model.setAutoBackup(checked)) {
            reload();
        }
    });
    // A refused count is replaced by the model's keep with signals blocked. Without the blocker,
    // setValue would emit valueChanged and try to save that value again.
    connect(m_keep, &NumberBox::valueChanged, this, [this](qint64 keep) {
        if (!m_model.setKeep(keep)) {
            const QSignalBlocker blocker(m_keep);
            m_keep->setValue(m_model.keep());
        }
    });
    // An emptied box asks the model to save no value; if that is refused, the stored count comes
    // back the same silent way.
    connect(m_keep, &NumberBox::cleared, this, [this] {
        if (!m_model.setKeep(std::nullopt)) {
            const QSignalBlocker blocker(m_keep);
            m_keep->setValue(m_model.keep());
        }
    });
    connect(m_chooseFile, &QPushButton::clicked, this, &BackupCard::restoreFromFile);
    // A backup made elsewhere (the dashboard's) changes the time of the last one.
    connect(&core.appSettingsProvider, &ProviderBase::changed, this, &BackupCard::reload);

    // Reading the stored folder or keep count may throw; the card then starts with those controls
    // empty and still runs refresh. The blocker stops the first value from being saved back
    // through valueChanged.
    try {
        m_folder->setText(m_model.storedFolder());
        const QSignalBlocker blocker(m_keep);
        m_keep->setValue(m_model.keep());
    } catch (const std::exception&) {
        // Settings that cannot be read: the page says why.
    }
    // refresh rather than reload, so the model refreshes once before the first drawing.
    refresh();
}

void BackupCard::showEvent(QShowEvent* event) {
    // Each showing redraws from the model without refreshing it, so changes made elsewhere appear
    // when the card comes into view.
    SectionCard::showEvent(event);
    reload();
}

void BackupCard::refresh() {
    m_model.refresh();
    reload();
}

void BackupCard::reload() {
    // The reads that can throw share one try; a failure leaves those widgets as they were, but the
    // message and the backup list below are still drawn.
    try {
        m_pending->setVisible(m_model.hasPendingRestore());
        m_onlyHere->setVisible(m_model.onlyOnThisPc());
        m_folderLine->setText(m_model.folderLine());
        const QSignalBlocker blocker(m_auto);
        m_auto->setChecked(m_model.autoBackupEnabled());
        m_last->setText(m_model.lastBackupText());
    } catch (const std::exception&) {
        // Settings that cannot be read: the page says why.
    }
    showMessage();

    // Rows are rebuilt on every reload. With no backups, one caption takes the list's place, so
    // the list is never left blank.
    QList<QWidget*> lines;
    for (const BackupFile& backup : m_model.shownBackups()) {
        lines.append(backupLine(backup));
    }
    if (lines.isEmpty()) {
        lines.append(
            caption(QStringLiteral("None in this folder yet. Press \"Back up now\" to "
                                   "make the first.")));
    }
    m_backups->setLines(lines);
}

void BackupCard::showMessage() {
    const std::optional<BackupCardModel::Message>& message = m_model.message();
    if (!message) {
        m_message->hide();
        return;
    }
    // isError picks both the severity and the title; the body text always comes from the model.
    m_message->show(message->isError ? InfoBarSeverity::error : InfoBarSeverity::success,
                    message->isError ? QStringLiteral("Backup problem") : QStringLiteral("Done"),
                    message->text);
}

QWidget* BackupCard::backupLine(const BackupFile& backup) {
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("backup"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new IconMark(GlyphPainter::icon(GlyphPainter::Glyph::document), 16,
                                ThemeColor::textSecondary));
    row->addWidget(new ThemedLabel(BackupCardModel::rowText(backup)), 1);
    auto* restore = new LinkButton(QStringLiteral("Restore"));
    // The lambda captures backup by value, so a click does not depend on the reference passed here
    // staying alive.
    connect(restore, &QAbstractButton::clicked, this, [this, backup] { this->restore(backup); });
    row->addWidget(restore);
    return line;
}

void BackupCard::backUpNow() {
    // A second press while the model reports it is busy does nothing.
    if (m_model.isBusy()) {
        return;
    }
    // startBackup runs and its message state is shown before the ring appears. The ring is turned
    // off as soon as backUpNow returns, and reload then shows the new list, last-backup time and
    // message.
    m_model.startBackup();
    showMessage();
    ProgressRing::setBusy(*m_backUp, true, backUpText);
    m_model.backUpNow();
    ProgressRing::setBusy(*m_backUp, false, backUpText);
    reload();
}

void BackupCard::saveFolder() {
    // A folder the model refuses puts the stored folder back in the box; either way reload shows
    // the model's folder line and message.
    if (!m_model.saveFolder(m_folder->text())) {
        m_folder->setText(m_model.storedFolder());
    }
    reload();
}

void BackupCard::restore(const BackupFile& backup) {
    // A modal dialog runs its own event loop, and the card may be destroyed during it. The
    // QPointer turns null in that case, so each confirm is followed by a check before any member
    // is touched.
    QPointer<BackupCard> self(this);
    const bool yes = ContentDialog::confirm(
        this, QStringLiteral("Restore this backup?"), BackupCardModel::restoreQuestion(backup),
        QStringLiteral("Restore"), QStringLiteral("Cancel"), questionWidth);
    if (!yes || !self) {
        return;
    }
    const bool staged = m_model.stageRestore(backup);
    // reload runs before staged is checked, so a success shows the pending bar and a failure shows
    // the model's message.
    reload();
    if (!staged) {
        return;
    }
    const bool closeNow = ContentDialog::confirm(
        this, QStringLiteral("Backup ready to load"),
        QStringLiteral("Close and reopen Nivora to finish restoring. The backup is applied "
                       "automatically on the next launch."),
        QStringLiteral("Close the app now"), QStringLiteral("Later"), questionWidth);
    // Choosing "Later" leaves the restore staged; it is applied on the next launch, and the
    // pending bar keeps offering to cancel it.
    if (!closeNow || !self) {
        return;
    }
    // Everything written so far reaches the database file before the program ends.
    m_model.closeDatabaseForRestart();
    m_closeApp();
}

void BackupCard::restoreFromFile() {
    // A chooser set through setFileChooser replaces the native open dialog; otherwise the dialog
    // opens with no starting folder.
    const auto choose =
        m_chooser ? m_chooser : [](QWidget* parent, const QString& title, const QString& filter) {
            return QFileDialog::getOpenFileName(parent, title, QString(), filter);
        };
    QPointer<BackupCard> self(this);
    const QString path =
        choose(this, QStringLiteral("Choose a backup"), QStringLiteral("Nivora backup (*.zip)"));
    // An empty path means the choice was cancelled.
    if (path.isEmpty() || !self) {
        return;
    }
    // The file goes through the same confirmation and staging as a listed backup, so a file
    // outside the folder restores the same way.
    restore(BackupFile(path));
}

}  // namespace nivora
