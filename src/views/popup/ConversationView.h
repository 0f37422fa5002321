#pragma once

#include <QList>
#include <QScrollArea>
#include <QUuid>

#include <chrono>
#include <functional>
#include <optional>

class ErrorRow;
class PopupState;
class QLabel;
class QPainter;
class QPropertyAnimation;
class QVBoxLayout;

// The popup's scrolling middle: the loading row while the first answer is awaited, the error
// alone when a run failed before any answer, otherwise the conversation (questions as bubbles,
// answers rendered from Markdown) with a note on how the answer ended and the error below it. It
// follows a streaming answer down unless the user has scrolled up to read; then it stays where the
// user left it.
class ConversationView : public QScrollArea
{
    Q_OBJECT
public:
    // When a hidden conversation follows the state: at once, or only once it is shown, so that
    // a popup built ahead of its showing does not render the last popup's answer again.
    enum class Refresh { always, whenShown };

    explicit ConversationView(PopupState &state, Refresh refresh = Refresh::always,
                              QWidget *parent = nullptr);

    // How long the view waits before it scrolls down to a new question or a finished answer
    // (the layout settles meanwhile), and how long that scroll takes (0: it jumps); tests
    // shorten both.
    void setScrollTiming(std::chrono::milliseconds delay, std::chrono::milliseconds duration);

    // Paints `rect` of the given widget as what lies under the conversation.
    using BackgroundPainter = std::function<void(QPainter &, const QWidget &, const QRect &)>;
    // With one, the scrolled content paints its background itself: Qt then scrolls it by
    // moving its pixels and paints only the rows that come into view, where it otherwise
    // paints the whole visible conversation again for every line a streamed answer adds.
    void setBackgroundPainter(BackgroundPainter painter);

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    enum class Animation { none, animated };
    struct MessageView
    {
        QUuid id;
        QString content;
        QWidget *widget;
    };

    // True while changes of the state wait for the view to be shown.
    bool defersRefresh();
    void catchUp();
    void syncMessages();
    void syncRows();
    void onConversationChanged();
    void onLoadingChanged();
    void followAfterRepaint();
    void scheduleScrollToBottom();
    void scrollToBottom(Animation animation);
    int bottomScrollValue() const;
    void onUserScrolled();
    void updateAccessibleName();

    PopupState &m_state;
    QWidget *m_content;
    QVBoxLayout *m_layout;
    QWidget *m_loadingRow;
    QLabel *m_noteRow;
    ErrorRow *m_errorRow;
    QWidget *m_bottomAnchor;
    QList<MessageView> m_messageViews;
    QPropertyAnimation *m_scrollAnimation;
    std::chrono::milliseconds m_scrollDelay;
    qsizetype m_messageCount = 0;
    bool m_isLoading = false;
    bool m_followsAnswer = true;
    bool m_isFollowPending = false;
    Refresh m_refresh;
    bool m_isStale = false;
};
