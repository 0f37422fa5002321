#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

#include <optional>

// Covers one screen with its frozen image, dimmed, and shows the rectangle being drawn undimmed
// with its size in device pixels. It only draws and reports; RegionPicker decides.
class RegionPickerOverlay : public QWidget
{
    Q_OBJECT
public:
    // `image` in device pixels; `geometry` the screen's, in global logical pixels.
    RegionPickerOverlay(const QImage &image, const QRect &geometry);

    // In the overlay's own coordinates; none: nothing drawn yet.
    void setSelection(const std::optional<QRect> &selection);
    std::optional<QRect> selection() const { return m_selection; }
    // The selection's size in the frozen image's pixels.
    QSize selectionDeviceSize() const;

    static constexpr qreal dimming = 0.45;

Q_SIGNALS:
    void pressed(QPoint globalPosition);
    void dragged(QPoint globalPosition);
    void released(QPoint globalPosition);
    void cancelRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void paintSizeLabel(QPainter &painter, const QRect &selection) const;

    QImage m_image;
    std::optional<QRect> m_selection;
};
