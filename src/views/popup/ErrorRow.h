#pragma once

#include <QWidget>

class QLabel;

// The warning symbol beside an error message.
class ErrorRow : public QWidget
{
    Q_OBJECT
public:
    explicit ErrorRow(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);

private:
    QLabel *m_message;
};
