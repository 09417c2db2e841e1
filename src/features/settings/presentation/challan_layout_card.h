#pragma once

#include "core/settings/app_settings.h"
#include "core/widgets/section_card.h"

#include <QList>

#include <functional>

class QComboBox;
class QLineEdit;

namespace nivora {

class SettingSaver;
class ToggleSwitch;

// "What prints on a challan": six switches for the parts of a challan, the footer note (saved
// when Enter is pressed in its box, exactly as typed) and the number of copies per print.
// Each is saved the moment it changes; a save that fails shows the stored value again.
class ChallanLayoutCard : public SectionCard {
    Q_OBJECT

public:
    explicit ChallanLayoutCard(SettingSaver& saver, QWidget* parent = nullptr);

    // The switches in the order of their labels.
    const QList<ToggleSwitch*>& switches() const { return m_switches; }
    QLineEdit* footerBox() const { return m_footer; }
    QComboBox* copiesBox() const { return m_copies; }

    // Shows the stored settings again; the footer box keeps what is typed in it.
    void reload();

private:
    struct Part {
        QString label;
        std::function<bool(const AppSettings&)> stored;
        std::function<AppSettings::Changes(bool)> change;
    };

    static QList<Part> parts();

    SettingSaver& m_saver;
    QList<Part> m_parts;
    QList<ToggleSwitch*> m_switches;
    QLineEdit* m_footer;
    QComboBox* m_copies;
};

}  // namespace nivora
