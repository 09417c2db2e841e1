/*
 * Builds the form for creating or editing a session around a SessionEditor, which holds the form
 * state and supplies the title, the run text, the button label and the save. Each control writes
 * its changes into the editor through a signal connection, and changes to the start or the copy
 * source call follow to refresh the run label and show or hide the increase field. Only a new
 * session with existing sessions gets the source picker and percentage box. Save asks the editor
 * to write and closes the dialog accepted only on success, keeping the sentence it returns.
 */
#include "features/settings/presentation/session_dialog.h"

#include "core/fmt.h"
#include "core/widgets/number_box.h"
#include "core/widgets/themed_label.h"
#include "core/widgets/labelled_field.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace nivora {

namespace {

// Two fields side by side, the first taking two thirds of the width.
QHBoxLayout* twoThirds(QWidget* first, QWidget* second) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(first, 2);
    row->addWidget(second, 1);
    return row;
}

}  // namespace

// The suggested start year is worked out from all current sessions and given to the editor
// together with the optional existing session.
SessionDialog::SessionDialog(CoreProviders& core, std::optional<Session> existing,
                             const QList<Session>& sessions, QWidget* parent)
    : ContentDialog(parent),
      m_editor(core, std::move(existing), SessionEditor::suggestedStartYear(sessions)),
      m_sessions(sessions),
      m_name(new QLineEdit),
      m_wing(new QComboBox),
      m_month(new QComboBox),
      m_year(new NumberBox),
      m_run(new ThemedLabel({}, TextStyle::caption, ThemeColor::textSecondary)) {
    setTitle(m_editor.title());
    setMaximumDialogWidth(560);

    const SessionForm& form = m_editor.form();
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setPlaceholderText(QStringLiteral("2027-28"));
    m_name->setText(form.name);

    // "None" carries empty data; the placeholder with the same text shows when no item is current
    // (index -1).
    m_wing->setPlaceholderText(QStringLiteral("None"));
    m_wing->addItem(QStringLiteral("None"), QString());
    QStringList wings = SessionEditor::wings();
    // A stored wing missing from the known wings is appended, so editing such a session still
    // shows and keeps its wing.
    if (!form.wing.isEmpty() && !wings.contains(form.wing)) {
        wings.append(form.wing);
    }
    for (const QString& wing : wings) {
        m_wing->addItem(wing, wing);
    }
    // The controls get their initial values before any signal is connected further down, so
    // filling them does not write back into the editor.
    m_wing->setCurrentIndex(form.wing.isEmpty() ? -1 : m_wing->findData(form.wing));

    // Item data is the month number, so the index is month - 1: March, month 3, is index 2.
    for (int month = 1; month <= 12; ++month) {
        m_month->addItem(Fmt::monthName(month), month);
    }
    m_month->setCurrentIndex(form.startMonth - 1);
    m_year->setSpinButtons(true);
    // The box accepts only years 1900 to 9999.
    m_year->setRange(1900, 9999);
    m_year->setValue(form.startYear);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(twoThirds(new LabelledField(QStringLiteral("Name"), m_name),
                                new LabelledField(QStringLiteral("Wing (optional)"), m_wing)));
    column->addSpacing(12);
    column->addLayout(twoThirds(new LabelledField(QStringLiteral("Starts in"), m_month),
                                new LabelledField(QStringLiteral("Starting year"), m_year)));
    column->addSpacing(8);
    column->addWidget(m_run);

    // The source picker only appears for a new session when there is at least one session to copy
    // from; otherwise m_source, m_percentage and m_increase stay null and follow skips the
    // increase field.
    if (!m_editor.isEdit() && !m_sessions.isEmpty()) {
        m_source = new QComboBox;
        m_source->setPlaceholderText(QStringLiteral("Start empty"));
        m_source->addItem(QStringLiteral("Start empty"));
        for (const Session& session : m_sessions) {
            // Item data is the session id; "Start empty" has no data, which the handler turns into
            // no source.
            m_source->addItem(session.label(), QVariant::fromValue(*session.id));
        }
        // Index -1 shows the "Start empty" placeholder without selecting any item.
        m_source->setCurrentIndex(-1);
        m_percentage = new NumberBox;
        m_percentage->setSpinButtons(true);
        m_percentage->setRange(0, 100);
        m_percentage->setValue(0);
        m_percentage->setFixedWidth(160);
        m_increase = new QWidget;
        auto* increase = new QVBoxLayout(m_increase);
        increase->setContentsMargins(0, 12, 0, 0);
        increase->setSpacing(4);
        increase->addWidget(new ThemedLabel(QStringLiteral("Increase copied fees by (%)")));
        increase->addWidget(m_percentage, 0, Qt::AlignLeft);
        increase->addWidget(new ThemedLabel(QStringLiteral("Leave at 0 to keep last year's "
                                                           "amounts."),
                                            TextStyle::caption, ThemeColor::textTertiary));
        column->addSpacing(16);
        column->addWidget(
            new LabelledField(QStringLiteral("Copy classes and fee structure from"), m_source));
        column->addWidget(m_increase);
        // Both "Start empty" and no selection give invalid data, which sets no source; any other
        // item sets its session id.
        connect(m_source, &QComboBox::currentIndexChanged, this, [this](int index) {
            const QVariant id = m_source->itemData(index);
            m_editor.setSource(id.isValid() ? std::optional<qint64>(id.toLongLong())
                                            : std::nullopt);
            follow();
        });
        connect(m_percentage, &NumberBox::valueChanged, this,
                [this](qint64 value) { m_editor.setPercentage(static_cast<int>(value)); });
        // Clearing the box counts as a 0% increase.
        connect(m_percentage, &NumberBox::cleared, this, [this] { m_editor.setPercentage(0); });
    }
    setBody(body);

    connect(m_name, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_editor.setName(text); });
    // Index -1 means no wing, the same empty value as the "None" item.
    connect(m_wing, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_editor.setWing(index < 0 ? QString() : m_wing->itemData(index).toString());
    });
    // Index 0 is January, so index + 1 is the month number.
    connect(m_month, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_editor.setStartMonth(index + 1);
        follow();
    });
    // An emptied box keeps the year it had.
    connect(m_year, &NumberBox::valueChanged, this, [this](qint64 year) {
        m_editor.setStartYear(static_cast<int>(year));
        follow();
    });

    setPrimaryButton(m_editor.saveLabel());
    setCloseButton(QStringLiteral("Cancel"));
    connect(this, &ContentDialog::primaryClicked, this, &SessionDialog::save);
    // Sets the first run text and matches the increase field's visibility to whatever source the
    // editor starts with.
    follow();
}

// The run label is refreshed on every call, but the increase field is toggled and the dialog
// regrown only when its visibility differs from whether a source is set. isVisibleTo(this) makes
// the check correct before the dialog is shown.
void SessionDialog::follow() {
    m_run->setText(m_editor.runText());
    if (m_increase != nullptr && m_increase->isVisibleTo(this) != m_editor.source().has_value()) {
        m_increase->setVisible(m_editor.source().has_value());
        growToFit();
    }
}

// accept() runs only when attempt returns true, so m_message holds the editor's sentence whenever
// the dialog closes accepted.
void SessionDialog::save() {
    if (attempt(QStringLiteral("Not saved"), [this] { m_message = m_editor.save(); })) {
        accept();
    }
}

}  // namespace nivora
