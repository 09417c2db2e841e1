#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QWidget>

#include <optional>

namespace nivora {

// The school's logo in a 64-pixel box with a thin rounded border, or a placeholder mark when
// there is none.
class SetupLogoPreview : public QWidget {
    Q_OBJECT

public:
    explicit SetupLogoPreview(QWidget* parent = nullptr);

    // Bytes that do not read as an image show the placeholder.
    void setLogo(const std::optional<QByteArray>& bytes);
    bool hasLogo() const { return !m_logo.isNull(); }

    QSize sizeHint() const override { return {side, side}; }

    static constexpr int side = 64;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_logo;
    QByteArray m_bytes;
};

}  // namespace nivora
