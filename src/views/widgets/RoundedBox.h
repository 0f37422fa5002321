#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

#include <functional>

// A plain widget that fills itself with a rounded rectangle in a colour of the palette.
class RoundedBox : public QWidget
{
public:
    using Fill = std::function<QColor(const QPalette &)>;

    RoundedBox(qreal radius, Fill fill, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_radius;
    Fill m_fill;
};
