#pragma once

#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

namespace nivora {

class ThemedLabel;

// A card whose header line opens and closes the content under it; a chevron at the right
// shows which. Collapsed at first. A click anywhere on the header that no control in it
// takes, or Space or Enter while the header has focus, flips it.
class Expander : public QWidget {
    Q_OBJECT

public:
    explicit Expander(const QString& header = {}, QWidget* parent = nullptr);

    void setHeaderText(const QString& header);
    // A header of its own (a line of texts and controls); the expander takes ownership.
    void setHeader(QWidget* header);
    // The expander takes ownership; a new content replaces (and deletes) the old.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    void toggle() { setExpanded(!m_expanded); }

Q_SIGNALS:
    void expandedChanged(bool expanded);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class Header;

    bool m_expanded = false;
    Header* m_header;
    QHBoxLayout* m_headerLayout;
    ThemedLabel* m_headerText;
    QPointer<QWidget> m_headerWidget;
    QWidget* m_contentFrame;
    QVBoxLayout* m_contentLayout;
    QPointer<QWidget> m_content;
};

}  // namespace nivora
