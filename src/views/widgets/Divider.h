#pragma once

#include <QWidget>

// A one-pixel line across a card or a window, between its header, body and footer.
class Divider : public QWidget
{
public:
    explicit Divider(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
