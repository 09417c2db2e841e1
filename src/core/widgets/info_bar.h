#pragma once

#include <QPointer>
#include <QWidget>

class QBoxLayout;
class QToolButton;

namespace nivora {

class ThemedLabel;

enum class InfoBarSeverity { info, success, warning, error };

// A bar that tells the user something where it happened: a severity mark, a title in the
// strong body style and the text beside it (or below it in the long layout), an optional
// action and an optional close button. Closing hides the bar and says so with closed().
class InfoBar : public QWidget {
    Q_OBJECT

public:
    InfoBar(InfoBarSeverity severity, const QString& title, const QString& text = {},
            QWidget* parent = nullptr);

    InfoBarSeverity severity() const { return m_severity; }
    void setSeverity(InfoBarSeverity severity);
    QString title() const;
    void setTitle(const QString& title);
    QString text() const;
    void setText(const QString& text);
    // Shows title, text and severity at once (the error bar of a dialog).
    void show(InfoBarSeverity severity, const QString& title, const QString& text);
    using QWidget::show;

    bool isClosable() const;
    void setClosable(bool closable);
    // The text below the title instead of beside it.
    bool isLongLayout() const { return m_long; }
    void setLongLayout(bool isLong);
    // The bar takes ownership; a new one replaces (and deletes) the old.
    void setAction(QWidget* action);

    // As tall as its texts need at its width: the layout keeps a bar at this height, so a
    // text that wraps onto more lines is never cut.
    QSize sizeHint() const override;

Q_SIGNALS:
    void closed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void arrange();

    InfoBarSeverity m_severity;
    bool m_long = false;
    QWidget* m_mark;
    ThemedLabel* m_title;
    ThemedLabel* m_text;
    QToolButton* m_close;
    QPointer<QWidget> m_action;
    QBoxLayout* m_texts;
};

}  // namespace nivora
