#pragma once

#include <QColor>
#include <QWidget>

// A one-pixel line between table rows or cells.
class RuleLine : public QWidget
{
    Q_OBJECT

public:
    explicit RuleLine(Qt::Orientation orientation, QWidget *parent = nullptr);

    void setColor(const QColor &color);
    QColor color() const { return m_color; }
    Qt::Orientation orientation() const { return m_orientation; }

    QSize sizeHint() const override { return { 1, 1 }; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Orientation m_orientation;
    QColor m_color;
};
