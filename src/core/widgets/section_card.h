#pragma once

#include "core/widgets/card_frame.h"

#include <QPointer>

class QHBoxLayout;
class QVBoxLayout;

namespace nivora {

class ThemedLabel;

// A card for one section of a page: the title in the strong body style with an optional
// subtitle under it in the secondary colour, an optional control at the top right (usually a
// button), and the body below them at the card's full width. 16 pixels of padding all round.
class SectionCard : public CardFrame {
    Q_OBJECT

public:
    explicit SectionCard(const QString& title, const QString& subtitle = {},
                         QWidget* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);
    QString subtitle() const;
    void setSubtitle(const QString& subtitle);

    // The card takes ownership; a new one replaces (and deletes) the old.
    void setTrailing(QWidget* trailing);
    QWidget* trailing() const { return m_trailing; }
    void setChild(QWidget* child);
    QWidget* child() const { return m_child; }

    static constexpr int padding = 16;

private:
    ThemedLabel* m_title;
    ThemedLabel* m_subtitle;
    QHBoxLayout* m_header;
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_trailing;
    QPointer<QWidget> m_child;
};

}  // namespace nivora
