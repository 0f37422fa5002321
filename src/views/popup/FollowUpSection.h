#pragma once

#include <QWidget>

#include <chrono>
#include <optional>
#include <utility>

class ActivatingTextField;
class PopupState;
class QPushButton;
class QToolButton;
class ReplaceSelectionButton;

// The bottom of the popup: the follow-up field with its send button, and "Copy Result". It
// keeps the view's local state: the typed question and the "Copied!" indicator.
class FollowUpSection : public QWidget
{
    Q_OBJECT
public:
    explicit FollowUpSection(PopupState &state, QWidget *parent = nullptr);

    // How long "Copied!" stays after a press; tests shorten it.
    void setCopiedDuration(std::chrono::milliseconds duration) { m_copiedDuration = duration; }

    // The first and last of the section's controls in the popup's Tab order.
    QWidget *field() const;
    QWidget *copyButton() const;

Q_SIGNALS:
    void followUpRequested(const QString &question);
    void replaceSelectionRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setFollowUpText(const QString &text);
    // Sends the typed question unless it is empty or a request is in flight.
    void sendFollowUp();
    // Puts every answer on the clipboard and shows "Copied!" for two seconds.
    void copyResult();
    void updateControls();
    void setCopied(bool copied);

    PopupState &m_state;
    QString m_followUpText;
    bool m_copied = false;
    std::chrono::milliseconds m_copiedDuration { 2000 };
    std::optional<std::pair<bool, bool>> m_drawnLook; // (can send, copied) of the symbols

    QWidget *m_fieldBox;
    ActivatingTextField *m_field;
    QToolButton *m_sendButton;
    ReplaceSelectionButton *m_replaceButton;
    QPushButton *m_copyButton;
};
