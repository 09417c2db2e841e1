/*
 * Builds the school-details card and keeps it in step with the SetupController. The card holds a
 * logo preview with Upload and Remove buttons, the name, the address, the principal and the phone
 * list. Every edit reads the controller's current profile, changes one field with copyWith and
 * hands the result to setProfile. follow then receives the new state: it pushes the texts through
 * SetupTextControllers and the phones through SetupPhoneList. It reads the logo file again only
 * when the path differs from the one last read or was marked stale. Picking a logo goes through
 * FilePickerDialog with the chooser set on this step, and any failure is shown through the
 * controller's error instead of leaving the slot.
 */
#include "features/setup/presentation/setup_profile_step.h"

#include "core/utils/app_exception.h"
#include "core/utils/logo_picker.h"
#include "core/widgets/section_card.h"
#include "core/widgets/single_line_arrow_keys.h"
#include "core/widgets/themed_label.h"
#include "features/setup/data/setup_controller.h"
#include "features/setup/domain/setup_state.h"
#include "features/setup/presentation/setup_field.h"
#include "features/setup/presentation/setup_logo_preview.h"
#include "features/setup/presentation/setup_phone_list.h"
#include "features/setup/presentation/setup_text_controllers.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace nivora {

SetupProfileStep::SetupProfileStep(SetupController& controller, SetupTextControllers& texts,
                                   const QString& storageDir, QWidget* parent)
    : SetupStepBody(parent),
      m_controller(controller),
      m_texts(texts),
      m_storageDir(storageDir),
      m_logo(new SetupLogoPreview),
      m_upload(new QPushButton(QStringLiteral("Upload logo"))),
      m_remove(new QPushButton(QStringLiteral("Remove"))),
      m_name(new QLineEdit),
      m_address(new QPlainTextEdit),
      m_principal(new QLineEdit),
      m_phones(new SetupPhoneList(texts)) {
    auto* logoTexts = new QVBoxLayout;
    logoTexts->setSpacing(4);
    logoTexts->addWidget(new ThemedLabel(QStringLiteral("Logo"), TextStyle::bodyStrong));
    logoTexts->addWidget(
        new ThemedLabel(QStringLiteral("Shown on printed challans, reports and in the app."),
                        TextStyle::body, ThemeColor::textSecondary));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(m_upload);
    buttons->addWidget(m_remove);
    buttons->addStretch(1);
    logoTexts->addLayout(buttons);
    auto* logoRow = new QHBoxLayout;
    logoRow->setSpacing(16);
    logoRow->addWidget(m_logo, 0, Qt::AlignTop);
    logoRow->addLayout(logoTexts, 1);

    m_name->setPlaceholderText(QStringLiteral("Your School Name"));
    m_name->setAccessibleName(QStringLiteral("School name"));
    m_address->setPlaceholderText(QStringLiteral("Street, area, city"));
    m_address->setAccessibleName(QStringLiteral("Address"));
    // Tab moves to the next field instead of typing a tab into the address.
    m_address->setTabChangesFocus(true);
    // Two lines of text; a longer address scrolls.
    const int lineHeight = QFontMetrics(m_address->font()).lineSpacing();
    // The height is two line spacings plus 18 pixels: a line spacing of 16 gives 50 pixels.
    m_address->setFixedHeight(2 * lineHeight + 18);
    m_principal->setPlaceholderText(QStringLiteral("Name of the principal"));
    m_principal->setAccessibleName(QStringLiteral("Principal"));
    SingleLineArrowKeys::wrap(m_name);
    SingleLineArrowKeys::wrap(m_principal);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addLayout(logoRow);
    column->addSpacing(4);
    column->addWidget(SetupField::labelled(QStringLiteral("School name"), m_name));
    column->addWidget(SetupField::labelled(QStringLiteral("Address"), m_address));
    column->addWidget(SetupField::labelled(QStringLiteral("Principal"), m_principal));
    column->addWidget(SetupField::labelled(QStringLiteral("Phone numbers"), m_phones));

    auto* card =
        new SectionCard(QStringLiteral("School details"),
                        QStringLiteral("The name, address and logo appear on printed challans."));
    card->setChild(body);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(card);
    page->addStretch(1);

    // The profile is read from the controller at each edit, not captured once, so every edit
    // starts from the latest state, including other fields' changes.
    const auto profile = [this] { return m_controller.state().profile; };
    // textEdited fires only on the user's own edits, not when a text is set in code, so showing
    // the state here does not call setProfile again.
    connect(m_name, &QLineEdit::textEdited, this, [this, profile](const QString& text) {
        m_controller.setProfile(profile().copyWith({.name = text}));
    });
    connect(m_principal, &QLineEdit::textEdited, this, [this, profile](const QString& text) {
        m_controller.setProfile(profile().copyWith({.principalName = text}));
    });
    connect(m_address, &QPlainTextEdit::textChanged, this, [this, profile] {
        // Also emitted when the state's address is shown; only the user's typing changes it.
        const QString text = m_address->toPlainText();
        if (text != profile().address) {
            m_controller.setProfile(profile().copyWith({.address = text}));
        }
    });
    connect(m_phones, &SetupPhoneList::changed, this,
            [this, profile](const QList<SchoolPhone>& phones) {
                // The list arrives as the phone list built it, including the blank entries added
                // by Add.
                m_controller.setProfile(profile().copyWith({.phones = phones}));
            });
    connect(m_upload, &QPushButton::clicked, this, &SetupProfileStep::pickLogo);
    connect(m_remove, &QPushButton::clicked, this, &SetupProfileStep::removeLogo);
}

bool SetupProfileStep::showsLogo() const {
    // True when the preview holds an image. This can differ from a path being set in the profile.
    return m_logo->hasLogo();
}

void SetupProfileStep::follow(const SetupState& state) {
    const SchoolProfile& profile = state.profile;
    m_texts.follow(m_name, QStringLiteral("name"), profile.name);
    m_texts.follow(m_address, QStringLiteral("address"), profile.address);
    m_texts.follow(m_principal, QStringLiteral("principal"), profile.principalName);
    m_phones->follow(profile.phones);

    // The outer optional being empty means nothing has been read yet or the read is stale. Then
    // any logoPath, including none, counts as different: on the first follow the file is read.
    if (m_shownLogoPath != profile.logoPath) {
        m_shownLogoPath = profile.logoPath;
        m_logo->setLogo(LogoPicker::readBytes(profile.logoPath, m_storageDir));
    }
    // The button text and Remove follow whether the preview actually shows a logo, not whether a
    // path is set.
    const bool shown = m_logo->hasLogo();
    m_upload->setText(shown ? QStringLiteral("Change logo") : QStringLiteral("Upload logo"));
    m_remove->setVisible(shown);
}

void SetupProfileStep::pickLogo() {
    // The profile is copied before the dialog opens, and this copy is what gets the new path.
    const SchoolProfile profile = m_controller.state().profile;
    try {
        // The logo in use stays until Next saves the profile naming the new one.
        const std::optional<QString> picked =
            FilePickerDialog::pickLogo(this, m_storageDir, m_chooser);
        if (!picked) {
            return;
        }
        // The file may have replaced one of the same name: read it again.
        m_shownLogoPath.reset();
        // Since m_shownLogoPath is now empty, the follow that comes from this setProfile reads the
        // file even when the path is unchanged.
        m_controller.setProfile(profile.copyWith({.logoPath = *picked}));
    } catch (const AppException& error) {
        m_controller.showError(error.message());
    } catch (const std::exception& error) {
        m_controller.showError(QString::fromUtf8(error.what()));
    }
}

void SetupProfileStep::removeLogo() {
    // Only the wizard's profile loses its logo: the file goes when Next saves it, so leaving
    // the wizard without saving keeps the stored logo whole.
    SchoolProfile without = m_controller.state().profile;
    without.logoPath.reset();
    // The following follow sees a path different from the one shown and reads the preview again
    // with no path.
    m_controller.setProfile(without);
}

}  // namespace nivora
