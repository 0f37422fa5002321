#pragma once

#include <QAbstractButton>

// One choice of the editor's input kind: a symbol and a title on a rounded background, filled
// with the accent colour (white text) while selected.
class InputTypeButton : public QAbstractButton
{
    Q_OBJECT
public:
    InputTypeButton(const QString &title, const QString &symbolName, const QString &tooltip,
                    QWidget *parent = nullptr);

    bool isSelected() const { return m_isSelected; }
    void setSelected(bool isSelected);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbolName;
    bool m_isSelected = false;
};
