#pragma once

#include "core/theme/app_theme.h"
#include "core/widgets/pill_tone.h"

#include <QWidget>

class QPainter;

namespace nivora {

// A small rounded pill whose colour carries the meaning of a status: a dot and the label in
// the tone's colour on the same colour at 14% opacity. As wide as its content; cut with an
// ellipsis when its place is narrower.
class StatusPill : public QWidget {
    Q_OBJECT

public:
    explicit StatusPill(const QString& label = {}, PillTone tone = PillTone::neutral,
                        QWidget* parent = nullptr);

    QString label() const { return m_label; }
    void setLabel(const QString& label);
    PillTone tone() const { return m_tone; }
    void setTone(PillTone tone);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Shared with the data grid, which paints pills into its cells.
    static QFont labelFont(const AppTheme& theme);
    static int height();
    static int naturalWidth(const QString& label, const AppTheme& theme);
    static int minimumWidth(const AppTheme& theme);
    // Paints the pill at the left of `box`, as wide as the label needs but no wider than
    // `box`, vertically centred; returns the label as shown (with the ellipsis when cut).
    static QString paint(QPainter& painter, const QRectF& box, const QString& label, PillTone tone,
                         const AppTheme& theme);

    // The label as the pill at its current width shows it.
    QString shownLabel() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    PillTone m_tone;
};

}  // namespace nivora
