#pragma once

#include <QWidget>

class QLabel;

// The warning symbol beside an error message and, beneath it, the details.
class ErrorRow : public QWidget
{
    Q_OBJECT
public:
    explicit ErrorRow(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    // Further lines under the message, in the secondary colour; hidden when empty.
    void setDetails(const QString &details);

private:
    QLabel *m_message;
    QLabel *m_details;
};
