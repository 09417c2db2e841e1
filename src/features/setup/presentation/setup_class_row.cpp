/*
 * One row of the classes step: an offered box, the class name, and either "not offered" or a
 * flowing line of section chips, the add box and the session choice. Every user edit, including a
 * chip's remove button, goes to the controller under the row's key. follow() repaints the row from
 * the class form and the wizard state. Chips are rebuilt only when the list of sections changes.
 */
#include "features/setup/presentation/setup_class_row.h"

#include "core/widgets/flow_layout.h"
#include "core/widgets/single_line_arrow_keys.h"
#include "core/widgets/themed_label.h"
#include "features/setup/data/setup_controller.h"
#include "features/setup/domain/setup_state.h"
#include "features/setup/presentation/setup_add_section_control.h"
#include "features/setup/presentation/setup_section_chip.h"
#include "features/setup/presentation/setup_text_controllers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace nivora {

namespace {

// Under the check box, in line with the name.
constexpr int indent = 40;

}  // namespace

SetupClassRow::SetupClassRow(const QString& key, SetupController& controller,
                             SetupTextControllers& texts, QWidget* parent)
    : QWidget(parent),
      m_key(key),
      m_controller(controller),
      m_texts(texts),
      m_offered(new QCheckBox),
      m_name(new QLineEdit),
      m_wing(new ThemedLabel(QString(), TextStyle::caption, ThemeColor::textSecondary)),
      m_notOffered(new ThemedLabel(QStringLiteral("not offered"), TextStyle::caption,
                                   ThemeColor::textTertiary)),
      m_line(new QWidget),
      m_flow(new FlowLayout(m_line, 6, 6)),
      m_addSection(new SetupAddSectionControl),
      m_session(new QComboBox) {
    m_offered->setAccessibleName(QStringLiteral("Offered"));
    m_name->setFixedWidth(200);
    m_name->setAccessibleName(QStringLiteral("Class name"));
    SingleLineArrowKeys::wrap(m_name);
    m_session->setFixedWidth(160);
    m_session->setAccessibleName(QStringLiteral("Session"));
    // The add box and session choice go in first; follow() re-adds them after the chips whenever
    // the chips change.
    m_flow->addWidget(m_addSection);
    m_flow->addWidget(m_session);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(m_offered);
    top->addWidget(m_name);
    top->addWidget(m_wing);
    top->addStretch(1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addLayout(top);
    auto* under = new QHBoxLayout;
    under->setContentsMargins(indent, 0, 0, 0);
    under->addWidget(m_notOffered);
    under->addWidget(m_line, 1);
    column->addLayout(under);

    // clicked fires only for the user's click and not for setChecked, so follow() does not echo
    // the state back to the controller.
    connect(m_offered, &QCheckBox::clicked, this,
            [this](bool checked) { m_controller.toggleClass(m_key, checked); });
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_controller.renameClass(m_key, text); });
    connect(m_addSection, &SetupAddSectionControl::added, this,
            [this](const QString& section) { m_controller.addClassSection(m_key, section); });
    // activated fires only for the user's choice, not for setCurrentIndex or the reload in
    // follow(). The index is a position in state.sessions, because the items are loaded in that
    // order.
    connect(m_session, &QComboBox::activated, this,
            [this](int index) { m_controller.setClassSession(m_key, index); });
}

// isHidden, unlike isVisible, gives the row's own setting even while the row itself is not on
// screen.
bool SetupClassRow::showsNotOffered() const {
    return !m_notOffered->isHidden();
}

void SetupClassRow::follow(const ClassForm& form, const SetupState& state) {
    const bool multipleWings = state.multipleWings;
    m_offered->setChecked(form.selected);
    // Keyed "class-" plus the row's key, so each class's name box is followed apart from other
    // boxes.
    m_texts.follow(m_name, QStringLiteral("class-") + m_key, form.name);
    // Two wings may each run a class of one name: the session tells them apart, offered or
    // not. An offered class shows it in its session choice.
    m_wing->setText(state.wingOf(form));
    m_wing->setVisible(multipleWings && !form.selected);
    m_name->setAccessibleName(multipleWings ? QStringLiteral("Class name, ") + state.wingOf(form)
                                            : QStringLiteral("Class name"));
    m_notOffered->setVisible(!form.selected);
    m_line->setVisible(form.selected);

    // The chips are rebuilt only when the section names or their order differ from what is shown;
    // otherwise the same chips stay.
    if (form.sections != m_shownSections) {
        m_shownSections = form.sections;
        for (SetupSectionChip* chip : m_chips) {
            // Later: the chip's own remove button may be the one being handled.
            chip->hide();
            chip->deleteLater();
        }
        m_chips.clear();
        for (const QString& section : form.sections) {
            auto* chip = new SetupSectionChip(section, m_line);
            connect(chip, &SetupSectionChip::removeClicked, this,
                    [this, section] { m_controller.removeClassSection(m_key, section); });
            m_chips.append(chip);
        }
        // The chips come first, then the add box and the session choice.
        m_flow->removeWidget(m_addSection);
        m_flow->removeWidget(m_session);
        for (SetupSectionChip* chip : m_chips) {
            m_flow->addWidget(chip);
        }
        m_flow->addWidget(m_addSection);
        m_flow->addWidget(m_session);
    }

    QStringList labels;
    for (const SessionForm& session : state.sessions) {
        labels.append(session.label());
    }
    QStringList shown;
    for (int index = 0; index < m_session->count(); ++index) {
        shown.append(m_session->itemText(index));
    }
    // The items are reloaded only when the labels differ, for example after a session is renamed,
    // so a steady list is left untouched.
    if (shown != labels) {
        m_session->clear();
        m_session->addItems(labels);
    }
    // An index past the list, such as 3 with two sessions, shows no session (-1) rather than a
    // wrong one.
    m_session->setCurrentIndex(form.sessionIndex < labels.size() ? form.sessionIndex : -1);
    m_session->setVisible(multipleWings);
}

}  // namespace nivora
