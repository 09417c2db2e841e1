#pragma once

#include "core/theme/app_theme.h"
#include "core/widgets/theme_color.h"

#include <QFont>
#include <QWidget>

#include <optional>

namespace nivora {

// A text in one of the theme's text styles and colours, painted from the theme in use at
// paint time so it follows a switch between light and dark. One line cut with an ellipsis
// by default; with word wrap on it takes the height its width needs.
class ThemedLabel : public QWidget {
    Q_OBJECT

public:
    explicit ThemedLabel(const QString& text = {}, TextStyle style = TextStyle::body,
                         ThemeColor color = ThemeColor::text, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    TextStyle textStyle() const { return m_style; }
    void setTextStyle(TextStyle style);
    ThemeColor color() const { return m_color; }
    void setColor(ThemeColor color);
    // A weight other than the style's own (600 = QFont::DemiBold).
    void setWeight(QFont::Weight weight);
    void setAlignment(Qt::Alignment alignment);
    Qt::Alignment alignment() const { return m_alignment; }
    void setWordWrap(bool wrap);
    bool wordWrap() const { return m_wordWrap; }
    // A one-line text too wide for the label is drawn smaller, down to seven tenths of its
    // style's size, before it is cut: for figures, which are useless cut.
    void setShrinkToFit(bool shrink);

    // The font of the text's style.
    QFont textFont() const;
    // The font the text is painted in at the current width: the style's, or smaller when the
    // label shrinks to fit.
    QFont shownFont() const;
    // The text as painted at the current width (with the ellipsis when cut).
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_wordWrap; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void textChanged();

    QString m_text;
    TextStyle m_style;
    ThemeColor m_color;
    std::optional<QFont::Weight> m_weight;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool m_wordWrap = false;
    bool m_shrinkToFit = false;
    // The last height worked out for a width, while the text and its look stay the same.
    mutable int m_wrappedWidth = -1;
    mutable int m_wrappedHeight = 0;
};

}  // namespace nivora
