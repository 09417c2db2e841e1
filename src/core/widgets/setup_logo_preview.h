#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QWidget>

#include <optional>

namespace nivora {

// The school's logo in a square box (64 pixels unless told otherwise) with a thin rounded
// border, or a placeholder mark when there is none.
class SetupLogoPreview : public QWidget {
    Q_OBJECT

public:
    explicit SetupLogoPreview(QWidget* parent = nullptr, int side = defaultSide);

    // Bytes that do not read as an image show the placeholder.
    void setLogo(const std::optional<QByteArray>& bytes);
    bool hasLogo() const { return !m_logo.isNull(); }

    QSize sizeHint() const override { return {m_side, m_side}; }

    static constexpr int defaultSide = 64;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_side;
    QPixmap m_logo;
    QByteArray m_bytes;
};

}  // namespace nivora
