#pragma once

#include <QWidget>

class QToolButton;

// The top row of the popup: the asked-about text (at most two lines, elided) and the close
// button. Its background is painted by the popup view, which knows the rounded corners.
class PopupHeader : public QWidget
{
    Q_OBJECT
public:
    explicit PopupHeader(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QWidget *closeButton() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QRect textArea(int width) const;
    QStringList visibleLines(int textWidth) const;

    QString m_text;
    QToolButton *m_closeButton;
};
