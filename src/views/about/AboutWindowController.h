#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

// Owns the about window: made on the first showWindow(), kept when closed and shown again
// where it was.
class AboutWindowController : public QObject
{
    Q_OBJECT
public:
    explicit AboutWindowController(QObject *parent = nullptr);
    ~AboutWindowController() override;

    void showWindow();
    QWidget *window() const { return m_window; }

private:
    QPointer<QWidget> m_window;
};
