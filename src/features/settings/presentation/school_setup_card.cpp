/*
 * Shows the school logo with upload, change and remove buttons above a grid of read-only summary
 * lines, all rebuilt from the stored profile and app settings. reload is the one refresh path: the
 * constructor calls it, both providers' change signals call it, and each logo action calls it when
 * done. Logo changes go through the SchoolLogoEditor member, and failures of reading or changing
 * appear in one closable error bar. m_busy keeps the logo picker from being entered again while
 * its dialog is open.
 */
#include "features/settings/presentation/school_setup_card.h"

#include "core/core_providers.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/progress_ring.h"
#include "core/widgets/themed_label.h"
#include "features/settings/data/failure_sentence.h"
#include "features/settings/domain/school_summary.h"
#include "features/setup/presentation/setup_logo_preview.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace nivora {

namespace {

constexpr int logoSide = 56;
// Minimum width of the label column and the fixed width of every label, so all values start at the
// same x.
constexpr int labelWidth = 130;

QString logoButtonText(bool hasLogo) {
    return hasLogo ? QStringLiteral("Change logo") : QStringLiteral("Upload logo");
}

}  // namespace

SchoolSetupCard::SchoolSetupCard(CoreProviders& core, QWidget* parent)
    : SectionCard(QStringLiteral("School Setup"),
                  QStringLiteral("Sessions, classes, fee heads, fee structure, challan rules "
                                 "and alerts."),
                  parent),
      m_core(core),
      m_editor(core),
      m_openSetup(new QPushButton(QStringLiteral("Open setup"))),
      m_failure(new InfoBar(InfoBarSeverity::error, QStringLiteral("Logo not changed"))),
      m_logo(new SetupLogoPreview(nullptr, logoSide)),
      m_logoButton(new QPushButton(logoButtonText(false))),
      m_remove(new QPushButton(QStringLiteral("Remove"))),
      m_summary(new QGridLayout) {
    m_openSetup->setProperty("accent", true);
    setTrailing(m_openSetup);
    connect(m_openSetup, &QPushButton::clicked, this, &SchoolSetupCard::openSetupRequested);

    // The bar starts hidden and appears only when a read or a logo change fails.
    m_failure->setClosable(true);
    m_failure->setLongLayout(true);
    m_failure->hide();

    auto* logoText = new QVBoxLayout;
    logoText->setContentsMargins(0, 0, 0, 0);
    logoText->setSpacing(6);
    logoText->addWidget(new ThemedLabel(QStringLiteral("School logo"), TextStyle::bodyStrong));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(m_logoButton);
    buttons->addWidget(m_remove);
    buttons->addStretch(1);
    logoText->addLayout(buttons);
    auto* logoRow = new QHBoxLayout;
    logoRow->setSpacing(12);
    logoRow->addWidget(m_logo, 0, Qt::AlignTop);
    logoRow->addLayout(logoText, 1);

    m_summary->setContentsMargins(0, 0, 0, 0);
    m_summary->setHorizontalSpacing(12);
    m_summary->setVerticalSpacing(8);
    m_summary->setColumnMinimumWidth(0, labelWidth);
    m_summary->setColumnStretch(1, 1);

    // Top to bottom: the failure bar, the logo row, then the summary grid.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_failure);
    column->addLayout(logoRow);
    column->addSpacing(12);
    column->addLayout(m_summary);
    setChild(body);

    connect(m_logoButton, &QPushButton::clicked, this, &SchoolSetupCard::pickLogo);
    connect(m_remove, &QPushButton::clicked, this, &SchoolSetupCard::removeLogo);
    // A change in either the settings or the school profile can alter the summary, so both lead to
    // a full reload.
    connect(&core.appSettingsProvider, &ProviderBase::changed, this, &SchoolSetupCard::reload);
    connect(&core.schoolProfileRepositoryProvider, &ProviderBase::changed, this,
            &SchoolSetupCard::reload);
    // Runs after the layout is built, since reload fills widgets and grid rows that must already
    // exist.
    reload();
}

// Reads the texts back from the label widgets, pair by pair in row order.
QList<std::pair<QString, QString>> SchoolSetupCard::summary() const {
    QList<std::pair<QString, QString>> shown;
    for (const auto& [label, value] : m_lines) {
        shown.append(std::pair<QString, QString>(label->text(), value->text()));
    }
    return shown;
}

// If reading fails, lines stays empty and hasLogo stays false, so every summary row is hidden and
// Remove disappears while the bar gives the reason.
void SchoolSetupCard::reload() {
    QList<SchoolSummary::Line> lines;
    bool hasLogo = false;
    try {
        const SchoolProfile profile = m_core.schoolProfileRepositoryProvider.read()->load();
        lines = SchoolSummary::lines(profile, m_core.appSettingsProvider.read());
        // The preview takes the editor's stored bytes and decides from them whether there is a
        // logo, which drives the button text and Remove.
        m_logo->setLogo(m_editor.bytes());
        hasLogo = m_logo->hasLogo();
    } catch (const std::exception& error) {
        m_failure->show(InfoBarSeverity::error, QStringLiteral("Could not read the school"),
                        failureSentence(error, QStringLiteral("Could not read the school: ")));
    }
    // While the picker is open the button shows the busy ring, and pickLogo sets its text itself
    // when it ends.
    if (!m_busy) {
        m_logoButton->setText(logoButtonText(hasLogo));
    }
    m_remove->setVisible(hasLogo);

    // Rows are only ever added, never removed: with 5 rows and 7 lines, rows 5 and 6 are created;
    // with 7 rows and 5 lines, rows 5 and 6 are only hidden.
    while (m_lines.size() < lines.size()) {
        auto* label = new ThemedLabel({}, TextStyle::body, ThemeColor::textSecondary);
        auto* value = new ThemedLabel({}, TextStyle::body, ThemeColor::text);
        label->setFixedWidth(labelWidth);
        const int row = static_cast<int>(m_lines.size());
        m_summary->addWidget(label, row, 0);
        m_summary->addWidget(value, row, 1);
        m_lines.append(std::pair<ThemedLabel*, ThemedLabel*>(label, value));
    }
    for (qsizetype index = 0; index < m_lines.size(); ++index) {
        const bool shown = index < lines.size();
        m_lines[index].first->setVisible(shown);
        m_lines[index].second->setVisible(shown);
        if (shown) {
            m_lines[index].first->setText(lines[index].label);
            m_lines[index].second->setText(lines[index].value);
        }
    }
}

// Opens the chooser in the editor's storage directory and hands a picked file to the editor. The
// chooser is modal, so the card may be deleted while it runs; the QPointer tells whether this may
// still be touched afterwards.
void SchoolSetupCard::pickLogo() {
    if (m_busy) {
        return;
    }
    m_busy = true;
    // Puts the busy ring on the logo button with no text for as long as the chooser is open.
    ProgressRing::setBusy(*m_logoButton, true, QString());
    QPointer<SchoolSetupCard> self(this);
    try {
        const std::optional<QString> picked =
            FilePickerDialog::pickLogo(this, m_editor.storageDirectory(), m_chooser);
        if (self && picked) {
            m_editor.useLogo(*picked);
            // A successful change clears any earlier failure message.
            m_failure->hide();
        }
    } catch (const std::exception& error) {
        if (self) {
            showFailure(error);
        }
    }
    if (!self) {
        return;
    }
    // Busy ends before the button text is restored, so the reload below may set that text again.
    m_busy = false;
    ProgressRing::setBusy(*m_logoButton, false, logoButtonText(m_logo->hasLogo()));
    reload();
}

// Removes the stored logo; reload runs on success and on failure alike, so the logo row always
// matches what is stored.
void SchoolSetupCard::removeLogo() {
    try {
        m_editor.remove();
        m_failure->hide();
    } catch (const std::exception& error) {
        showFailure(error);
    }
    reload();
}

// Both logo actions report through this, titled "Logo not changed", with the error's own sentence
// after the given prefix.
void SchoolSetupCard::showFailure(const std::exception& error) {
    m_failure->show(InfoBarSeverity::error, QStringLiteral("Logo not changed"),
                    failureSentence(error, QStringLiteral("Could not change the logo: ")));
}

}  // namespace nivora
