#pragma once

#include <QPushButton>

// A push button filled with the accent colour and white text: the one main step of a window.
class ProminentButton : public QPushButton
{
public:
    explicit ProminentButton(const QString &text, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
