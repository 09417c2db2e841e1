/*
 * Builds the "What prints on a challan" card: one switch for each entry from parts(), a footer
 * note box and a copies combo, each saving straight through SettingSaver. Each Part pairs a reader
 * of the stored flag, used by reload, with a function that builds the Changes to save, so a new
 * entry in parts() gets both a switch and its saving. m_switches is filled in the same order as
 * m_parts, and reload relies on that by matching them index by index. A failed save calls reload,
 * or refills the footer box, so the control shows the stored value. reload also runs whenever the
 * saver emits settingsChanged, with signals blocked so that drawing a value never saves it.
 */
#include "features/settings/presentation/challan_layout_card.h"

#include "core/widgets/themed_label.h"
#include "core/widgets/toggle_switch.h"
#include "core/widgets/labelled_field.h"
#include "features/settings/data/setting_saver.h"
#include "features/settings/domain/challan_copies.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <exception>

namespace nivora {

QList<ChallanLayoutCard::Part> ChallanLayoutCard::parts() {
    // Pointers to AppSettings member functions convert to std::function<bool(const AppSettings&)>
    // and are called as stored(settings). Each designated initializer names only one field of
    // Changes, and the others keep their defaults.
    return {
        {QStringLiteral("Logo and letterhead"), &AppSettings::challanShowLogo,
         [](bool on) { return AppSettings::Changes{.challanShowLogo = on}; }},
        {QStringLiteral("Paid and due against each charge"), &AppSettings::challanShowChargeStatus,
         [](bool on) { return AppSettings::Changes{.challanShowChargeStatus = on}; }},
        {QStringLiteral("Month-by-month fee history"), &AppSettings::challanShowHistory,
         [](bool on) { return AppSettings::Changes{.challanShowHistory = on}; }},
        {QStringLiteral("List of payments received"), &AppSettings::challanShowPayments,
         [](bool on) { return AppSettings::Changes{.challanShowPayments = on}; }},
        {QStringLiteral("Instalment schedule, when there is one"), &AppSettings::challanShowPlan,
         [](bool on) { return AppSettings::Changes{.challanShowPlan = on}; }},
        {QStringLiteral("Signature lines"), &AppSettings::challanShowSignatures,
         [](bool on) { return AppSettings::Changes{.challanShowSignatures = on}; }},
    };
}

ChallanLayoutCard::ChallanLayoutCard(SettingSaver& saver, QWidget* parent)
    : SectionCard(QStringLiteral("What prints on a challan"),
                  QStringLiteral("Turn off anything the school does not want on the document a "
                                 "parent takes home."),
                  parent),
      m_saver(saver),
      m_parts(parts()),
      m_footer(new QLineEdit),
      m_copies(new QComboBox) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* toggles = new QVBoxLayout;
    toggles->setSpacing(8);
    column->addLayout(toggles);
    for (const Part& part : m_parts) {
        auto* toggle = new ToggleSwitch(part.label);
        m_switches.append(toggle);
        toggles->addWidget(toggle, 0, Qt::AlignLeft);
        // Each switch captures its own copy of change. clicked comes only from the user, so
        // reload's setChecked does not save again.
        connect(toggle, &QAbstractButton::clicked, this, [this, change = part.change](bool on) {
            if (!m_saver.save(change(on))) {
                reload();
            }
        });
    }

    m_footer->setObjectName(QStringLiteral("footerNote"));
    m_footer->setPlaceholderText(
        QStringLiteral("Leave blank for the usual due-date and fine note"));
    m_copies->addItems(ChallanCopies::labels());
    m_copies->setFixedWidth(150);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(new LabelledField(QStringLiteral("Footer note"), m_footer), 1);
    row->addWidget(new LabelledField(QStringLiteral("Copies per print"), m_copies), 0,
                   Qt::AlignTop);
    column->addLayout(row);
    column->addWidget(new ThemedLabel(QStringLiteral("The footer note saves when you press "
                                                     "Enter."),
                                      TextStyle::caption, ThemeColor::textSecondary));
    setChild(body);

    // Exactly as typed: a note may start with spaces on purpose.
    connect(m_footer, &QLineEdit::returnPressed, this, [this] {
        // Only Enter saves; editing without Enter leaves the stored note as it was. A refused note
        // is replaced by the stored one with signals blocked.
        if (!m_saver.save({.challanFooterNote = m_footer->text()})) {
            const QSignalBlocker blocker(m_footer);
            m_footer->setText(m_saver.current().challanFooterNote());
        }
    });
    connect(m_copies, &QComboBox::activated, this, [this](int index) {
        // Combo items start at the fewest count, so index 2 saves fewest + 2. A negative index,
        // meaning no item, saves the fewest count.
        const int copies = index < 0 ? ChallanCopies::fewest : ChallanCopies::fewest + index;
        if (!m_saver.save({.challanCopies = copies})) {
            reload();
        }
    });

    // The footer box is filled once; later changes of the stored note do not refill it.
    try {
        // A note that cannot be read leaves the box empty; reload below still tries the switches
        // and the copies combo.
        m_footer->setText(m_saver.current().challanFooterNote());
    } catch (const std::exception&) {
    }
    // Connected before the first reload, so changes saved by other cards also redraw this one.
    connect(&m_saver, &SettingSaver::settingsChanged, this, &ChallanLayoutCard::reload);
    reload();
}

void ChallanLayoutCard::reload() {
    try {
        const AppSettings& settings = m_saver.current();
        for (qsizetype index = 0; index < m_parts.size(); ++index) {
            const QSignalBlocker blocker(m_switches[index]);
            m_switches[index]->setChecked(m_parts[index].stored(settings));
        }
        const QSignalBlocker blocker(m_copies);
        // The reverse of the mapping used when saving: shown turns the stored count into one the
        // combo lists, and subtracting fewest gives its index.
        m_copies->setCurrentIndex(ChallanCopies::shown(settings.challanCopies()) -
                                  ChallanCopies::fewest);
    } catch (const std::exception&) {
        // Settings that cannot be read leave the controls as they are; the page says why.
    }
}

}  // namespace nivora
