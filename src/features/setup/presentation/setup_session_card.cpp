/*
 * A card that edits the session at m_index in the controller's state. Each user edit builds a
 * SessionForm::Changes with one field set, applies it to a copy of the stored form and hands that
 * copy to updateSession(). follow() writes a form back into the title, subtitle, controls and
 * billing note. Only when the school has several wings does the wing field show and the name field
 * narrow to make room.
 */
#include "features/setup/presentation/setup_session_card.h"

#include "core/fmt.h"
#include "core/widgets/number_box.h"
#include "core/widgets/setup_text_controllers.h"
#include "core/widgets/single_line_arrow_keys.h"
#include "core/widgets/themed_label.h"
#include "features/setup/data/setup_controller.h"
#include "features/setup/domain/setup_state.h"
#include "features/setup/presentation/setup_field.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>

namespace nivora {

namespace {

// Years a session can start in: wide enough for any school, narrow enough that every date of
// the session can be stored and read back.
constexpr int firstYear = 1900;
constexpr int lastYear = 2999;

}  // namespace

QStringList SetupSessionCard::wings() {
    return {QStringLiteral("Boys"), QStringLiteral("Girls"), QStringLiteral("Matric"),
            QStringLiteral("Cambridge")};
}

// The index is fixed for the card's life, and the step creates cards in session order to match it.
SetupSessionCard::SetupSessionCard(int index, SetupController& controller,
                                   SetupTextControllers& texts, QWidget* parent)
    : SectionCard(QStringLiteral("Academic session"), QString(), parent),
      m_index(index),
      m_controller(controller),
      m_texts(texts),
      m_name(new QLineEdit),
      m_grid(nullptr),
      m_nameField(nullptr),
      m_wingField(nullptr),
      m_wing(new QComboBox),
      m_month(new QComboBox),
      m_year(new NumberBox),
      m_note(new ThemedLabel(QString(), TextStyle::caption, ThemeColor::textSecondary)) {
    m_name->setPlaceholderText(QStringLiteral("2026-27"));
    m_name->setAccessibleName(QStringLiteral("Session name"));
    SingleLineArrowKeys::wrap(m_name);
    m_wing->addItems(wings());
    // The placeholder shows while no wing is selected, which follow() sets for a wing not in
    // wings(), such as an empty one.
    m_wing->setPlaceholderText(QStringLiteral("Select"));
    m_wing->setAccessibleName(QStringLiteral("Wing"));
    for (int month = 1; month <= 12; ++month) {
        // Each item carries its month number, 1 to 12, which the activated handler reads back.
        m_month->addItem(Fmt::monthName(month), month);
    }
    m_month->setAccessibleName(QStringLiteral("Starts in"));
    m_year->setSpinButtons(true);
    m_year->setRange(firstYear, lastYear);
    m_year->setAccessibleName(QStringLiteral("Starting year"));

    auto* body = new QWidget;
    auto* grid = new QGridLayout(body);
    m_grid = grid;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    m_nameField = SetupField::labelled(QStringLiteral("Session name"), m_name);
    m_wingField = SetupField::labelled(QStringLiteral("Wing"), m_wing);
    // The name starts across all three columns over the hidden wing cell; follow() places it again
    // when the wing field is shown.
    grid->addWidget(m_nameField, 0, 0, 1, 3);
    grid->addWidget(m_wingField, 0, 2);
    m_wingField->hide();
    grid->addWidget(SetupField::labelled(QStringLiteral("Starts in"), m_month), 1, 0, 1, 2);
    grid->addWidget(SetupField::labelled(QStringLiteral("Starting year"), m_year), 1, 2);
    grid->addWidget(m_note, 2, 0, 1, 3);
    for (int column = 0; column < 3; ++column) {
        grid->setColumnStretch(column, 1);
    }
    setChild(body);

    // textEdited and activated fire only on user action, so the setText and setCurrentIndex calls
    // in follow() do not send changes back.
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString& text) { update({.name = text}); });
    connect(m_wing, &QComboBox::activated, this,
            [this](int choice) { update({.wing = m_wing->itemText(choice)}); });
    connect(m_month, &QComboBox::activated, this,
            [this](int choice) { update({.startMonth = m_month->itemData(choice).toInt()}); });
    connect(m_year, &NumberBox::valueChanged, this,
            [this](qint64 year) { update({.startYear = static_cast<int>(year)}); });
}

void SetupSessionCard::update(const SessionForm::Changes& changes) {
    const QList<SessionForm>& sessions = m_controller.state().sessions;
    // A card whose index is past the end of the list, such as one waiting for deletion after
    // sessions were removed, drops the edit.
    if (m_index < sessions.size()) {
        m_controller.updateSession(m_index, sessions.at(m_index).copyWith(changes));
    }
}

QString SetupSessionCard::note() const {
    return m_note->text();
}

void SetupSessionCard::follow(const SessionForm& form, bool multipleWings) {
    const bool wingTitle = multipleWings && !form.wing.isEmpty();
    // The title names the wing only when there are several wings and this session has one, for
    // example "Boys session".
    setTitle(wingTitle ? form.wing + QStringLiteral(" session")
                       : QStringLiteral("Academic session"));
    setSubtitle(QStringLiteral("Runs ") + Fmt::date(form.startDate()) + QStringLiteral(" to ") +
                Fmt::date(form.endDate()) + QStringLiteral("."));
    // The text box is tied to a key built from the card index, "session0" for the first card.
    m_texts.follow(m_name, QStringLiteral("session") + QString::number(m_index), form.name);
    // True when the wing field's visibility disagrees with multipleWings, so the layout is only
    // redone when that setting flips.
    if (m_wingField->isHidden() == multipleWings) {
        // The name takes the whole row, or two thirds of it beside the wing.
        m_grid->removeWidget(m_nameField);
        m_grid->addWidget(m_nameField, 0, 0, 1, multipleWings ? 2 : 3);
        m_wingField->setVisible(multipleWings);
    }
    // indexOf() gives -1 for a wing not in the list, which clears the choice and shows the
    // placeholder.
    m_wing->setCurrentIndex(static_cast<int>(wings().indexOf(form.wing)));
    // Out-of-range months are clamped: 0 shows January and 13 shows December.
    m_month->setCurrentIndex(qBound(1, form.startMonth, 12) - 1);
    // A year being typed is left alone until it is a whole year.
    if (m_year->value() != form.startYear && !m_year->hasFocus()) {
        m_year->setValue(form.startYear);
    }
    const Session session = form.session();
    // The note uses the year of the start date and the number of billing months of the session
    // built from the form.
    m_note->setText(QString::number(form.startDate().year()) +
                    QStringLiteral(" intake will be billed for ") +
                    QString::number(session.billingMonths().size()) + QStringLiteral(" months."));
}

}  // namespace nivora
