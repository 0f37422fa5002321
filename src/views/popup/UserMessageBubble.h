#pragma once

#include <QWidget>

// A question the user asked, drawn as a tinted bubble at the right edge. It is as wide as its
// text needs and wraps when the text is wider than the row.
class UserMessageBubble : public QWidget
{
    Q_OBJECT
public:
    explicit UserMessageBubble(const QString &text, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QRect bubbleRect() const;
    QSize textSize(int width) const;

    QString m_text;
};
