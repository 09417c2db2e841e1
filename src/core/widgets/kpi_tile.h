#pragma once

#include "core/widgets/card_frame.h"
#include "core/widgets/theme_color.h"

#include <QIcon>

#include <optional>

namespace nivora {

class IconMark;
class ThemedLabel;

// A card for one headline figure: the icon and label, the value (already formatted), and,
// only when there is a change or a caption, a row with the change arrow and the caption.
// The change is a fraction (0.12 = 12%), shown as an arrow and a whole percentage, green when
// its direction is the good one for this figure and red when it is not.
class KpiTile : public CardFrame {
    Q_OBJECT

public:
    KpiTile(const QString& label, const QString& value, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    void setValue(const QString& value);
    QString value() const;
    void setCaption(const std::optional<QString>& caption);
    void setIcon(const QIcon& icon);
    // A change that is not a finite number counts as no change at all.
    void setDelta(std::optional<double> delta);
    void setRiseIsGood(bool riseIsGood);

    // Whether the third row (change and caption) is shown.
    bool hasChangeRow() const;
    // The change as shown, or nothing when the tile shows none.
    std::optional<QString> deltaText() const;
    std::optional<bool> deltaPointsUp() const;
    std::optional<ThemeColor> deltaColor() const;

    // The rule behind the change indicator.
    static QString deltaTextOf(double delta);
    static bool pointsUp(double delta) { return delta >= 0; }
    static ThemeColor deltaColorOf(double delta, bool riseIsGood);

private:
    class Delta;
    void refresh();

    QIcon m_icon;
    std::optional<QString> m_caption;
    std::optional<double> m_delta;
    bool m_riseIsGood = true;

    IconMark* m_iconMark;
    ThemedLabel* m_label;
    ThemedLabel* m_value;
    QWidget* m_changeRow;
    Delta* m_deltaMark;
    ThemedLabel* m_captionLabel;
};

}  // namespace nivora
