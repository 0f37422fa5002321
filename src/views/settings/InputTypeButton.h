#pragma once

#include <QAbstractButton>

// One choice of the editor's input kind: a symbol and a title on a rounded background, filled
// with the accent colour (white text) while checked; checking one unchecks the other.
class InputTypeButton : public QAbstractButton
{
    Q_OBJECT
public:
    InputTypeButton(const QString &title, const QString &symbolName, const QString &tooltip,
                    QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbolName;
};
