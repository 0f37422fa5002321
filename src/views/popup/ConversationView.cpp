#include "views/popup/ConversationView.h"

#include "views/markdown/MarkdownTextView.h"
#include "views/widgets/DesktopStyle.h"

#include "views/popup/ErrorRow.h"
#include "views/popup/LoadingIndicator.h"
#include "views/popup/PopupState.h"
#include "views/popup/PopupStyle.h"
#include "views/popup/UserMessageBubble.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The scrolled widget, painting what lies under it once it has a painter for that.
class ScrolledContent : public QWidget
{
public:
    void setBackgroundPainter(ConversationView::BackgroundPainter painter)
    {
        m_painter = std::move(painter);
        setAttribute(Qt::WA_OpaquePaintEvent, bool(m_painter));
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (!m_painter)
            return;
        QPainter painter(this);
        m_painter(painter, *this, event->rect());
    }

private:
    ConversationView::BackgroundPainter m_painter;
};

QEvent::Type followEventType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

constexpr std::chrono::milliseconds defaultScrollDelay { 100 };
constexpr std::chrono::milliseconds defaultScrollAnimation { 250 };
// How close to the bottom still counts as "at the bottom" after the user scrolled.
constexpr int bottomTolerance = 4;

QWidget *createLoadingRow(QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("loadingRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 40, 0, 40);
    layout->setSpacing(8);
    layout->addStretch();
    layout->addWidget(new LoadingIndicator(16, row));
    auto *label = new QLabel(ConversationView::tr("Getting explanation..."), row);
    label->setObjectName(QStringLiteral("loadingText"));
    label->setFont(DesktopStyle::systemFont(13));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, DesktopStyle::secondaryText(palette));
    label->setPalette(palette);
    layout->addWidget(label);
    layout->addStretch();
    return row;
}

QWidget *createAnswerView(const QString &content, QWidget *parent)
{
    auto *view = new MarkdownTextView(parent);
    view->setMarkdown(content);
    return view;
}

void setAnswerContent(QWidget *view, const QString &content)
{
    static_cast<MarkdownTextView *>(view)->setMarkdown(content);
}

QWidget *createMessageView(const ConversationMessage &message, QWidget *parent)
{
    if (message.role() == QLatin1String("user"))
        return new UserMessageBubble(message.content(), parent);
    return createAnswerView(message.content(), parent);
}

void setMessageContent(QWidget *view, const QString &content)
{
    if (auto *bubble = qobject_cast<UserMessageBubble *>(view))
        bubble->setText(content);
    else
        setAnswerContent(view, content);
    // An answer that has not started yet takes no room (and no spacing) in the stack.
    view->setVisible(!content.isEmpty() || qobject_cast<UserMessageBubble *>(view));
}
} // namespace

ConversationView::ConversationView(PopupState &state, Refresh refresh, QWidget *parent)
    : QScrollArea(parent)
    , m_state(state)
    , m_content(new ScrolledContent)
    , m_layout(new QVBoxLayout(m_content))
    , m_loadingRow(createLoadingRow(m_content))
    , m_noteRow(new QLabel(m_content))
    , m_errorRow(new ErrorRow(m_content))
    , m_bottomAnchor(new QWidget(m_content))
    , m_scrollAnimation(new QPropertyAnimation(verticalScrollBar(), "value", this))
    , m_refresh(refresh)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    // Tab stop for the answer: arrow and page keys scroll it.
    setFocusPolicy(Qt::StrongFocus);

    m_layout->setContentsMargins(16, 16, 16, 16);
    m_layout->setSpacing(12);
    m_layout->addWidget(m_loadingRow);
    m_noteRow->setObjectName(QStringLiteral("noteText"));
    m_noteRow->setFont(DesktopStyle::systemFont(12));
    m_noteRow->setWordWrap(true);
    m_noteRow->setTextFormat(Qt::PlainText);
    QPalette notePalette = m_noteRow->palette();
    notePalette.setColor(QPalette::WindowText, DesktopStyle::secondaryText(notePalette));
    m_noteRow->setPalette(notePalette);
    m_layout->addWidget(m_noteRow);
    m_errorRow->setObjectName(QStringLiteral("errorRow"));
    m_layout->addWidget(m_errorRow);
    m_bottomAnchor->setObjectName(QStringLiteral("bottomAnchor"));
    m_bottomAnchor->setFixedHeight(1);
    m_layout->addWidget(m_bottomAnchor);
    m_layout->addStretch();
    setWidget(m_content);
    // The popup's background shows through (setWidget turns filling on).
    viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    // A streamed answer that grows repaints only what is new at the bottom.
    m_content->setAttribute(Qt::WA_StaticContents);

    setScrollTiming(defaultScrollDelay, defaultScrollAnimation);
    m_scrollAnimation->setEasingCurve(QEasingCurve::InOutQuad);

    QScrollBar *bar = verticalScrollBar();
    connect(bar, &QScrollBar::actionTriggered, this, &ConversationView::onUserScrolled);
    connect(bar, &QScrollBar::rangeChanged, this, [this] {
        // Content grew or shrank under a reader who is following: keep the bottom in view.
        if (!m_followsAnswer)
            return;
        if (m_scrollAnimation->state() == QAbstractAnimation::Running) {
            m_scrollAnimation->setEndValue(bottomScrollValue());
            return;
        }
        // The bar is drawn once, when it has both its new range and its new position.
        verticalScrollBar()->setUpdatesEnabled(false);
        followAfterRepaint();
    });

    connect(&m_state, &PopupState::conversationHistoryChanged, this,
            &ConversationView::onConversationChanged);
    connect(&m_state, &PopupState::isLoadingChanged, this, &ConversationView::onLoadingChanged);
    connect(&m_state, &PopupState::errorChanged, this, &ConversationView::syncRows);
    connect(&m_state, &PopupState::errorDetailsChanged, this, &ConversationView::syncRows);
    connect(&m_state, &PopupState::noteChanged, this, &ConversationView::syncRows);
    connect(&m_state, &PopupState::isThinkingChanged, this, &ConversationView::syncRows);

    if (defersRefresh())
        return;
    m_isLoading = m_state.isLoading();
    syncMessages();
    syncRows();
}

void ConversationView::setBackgroundPainter(BackgroundPainter painter)
{
    static_cast<ScrolledContent *>(m_content)->setBackgroundPainter(std::move(painter));
}

void ConversationView::setScrollTiming(std::chrono::milliseconds delay,
                                       std::chrono::milliseconds duration)
{
    m_scrollDelay = delay;
    m_scrollAnimation->setDuration(int(duration.count()));
}

bool ConversationView::defersRefresh()
{
    if (m_refresh == Refresh::always || isVisible())
        return false;
    m_isStale = true;
    return true;
}

void ConversationView::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    if (std::exchange(m_isStale, false))
        catchUp();
}

void ConversationView::catchUp()
{
    // As if the view had been built for the state it now shows.
    const QList<ConversationMessage> history = m_state.conversationHistory();
    m_isLoading = m_state.isLoading();
    m_messageCount = history.size();
    m_followsAnswer = true;
    syncMessages();
    syncRows();
}

void ConversationView::syncMessages()
{
    const QList<ConversationMessage> history = m_state.conversationHistory();
    QList<MessageView> ordered;
    ordered.reserve(history.size());
    for (const ConversationMessage &message : history) {
        auto existing =
            std::find_if(m_messageViews.begin(), m_messageViews.end(),
                         [&](const MessageView &view) { return view.id == message.id(); });
        if (existing == m_messageViews.end()) {
            QWidget *widget = createMessageView(message, m_content);
            setMessageContent(widget, message.content());
            ordered.append({ message.id(), message.content(), widget });
            continue;
        }
        // Only a message whose text changed is rendered again: while an answer streams in,
        // that is the last one.
        if (existing->content != message.content()) {
            setMessageContent(existing->widget, message.content());
            existing->content = message.content();
        }
        ordered.append(*existing);
        m_messageViews.erase(existing);
    }
    for (const MessageView &gone : std::as_const(m_messageViews))
        delete gone.widget;
    m_messageViews = ordered;

    // Messages sit between the loading row (index 0) and the note and error rows.
    for (qsizetype index = 0; index < m_messageViews.size(); ++index) {
        QWidget *widget = m_messageViews[index].widget;
        if (m_layout->indexOf(widget) != index + 1) {
            m_layout->removeWidget(widget);
            m_layout->insertWidget(int(index + 1), widget);
        }
    }
}

void ConversationView::syncRows()
{
    if (defersRefresh())
        return;
    const bool empty = m_messageViews.isEmpty();
    const std::optional<QString> error = m_state.error();
    const bool loadingOnly = empty && m_state.isLoading();
    const bool errorOnly = !loadingOnly && empty && error.has_value();

    m_loadingRow->setVisible(loadingOnly);
    m_loadingRow->findChild<QLabel *>(QStringLiteral("loadingText"))
        ->setText(m_state.isThinking() ? tr("Thinking...") : tr("Getting explanation..."));
    const std::optional<QString> note = m_state.note();
    m_noteRow->setVisible(!empty && note.has_value());
    m_noteRow->setText(note.value_or(QString()));
    m_errorRow->setVisible(!loadingOnly && error.has_value());
    m_errorRow->setText(error.value_or(QString()));
    m_errorRow->setDetails(error ? m_state.errorDetails() : QString());
    updateAccessibleName();
    m_errorRow->setContentsMargins(0, 8, 0, errorOnly ? 8 : 0);
    m_bottomAnchor->setVisible(!loadingOnly && !errorOnly);
}

void ConversationView::onConversationChanged()
{
    if (defersRefresh())
        return;
    const QList<ConversationMessage> history = m_state.conversationHistory();
    syncMessages();
    syncRows();

    const qsizetype count = history.size();
    if (count != m_messageCount) {
        // A new popup or a new question: the reader wants to see where it goes.
        if (count > m_messageCount || count == 0)
            m_followsAnswer = true;
        m_messageCount = count;
        scheduleScrollToBottom();
    }
    // A grown answer is followed when its height changes the scroll range: a chunk that only
    // lengthens the last line leaves the bottom where it is.
}

void ConversationView::onLoadingChanged()
{
    if (defersRefresh())
        return;
    syncRows();
    if (m_state.isLoading() == m_isLoading)
        return;
    m_isLoading = m_state.isLoading();
    scheduleScrollToBottom();
}

void ConversationView::followAfterRepaint()
{
    // A scroll moves the pixels on screen only where nothing is waiting to be repainted, and
    // what grew at the bottom is: after the repaint that is due (a posted event of the same
    // low priority), a line more costs a line of painting, not the whole visible conversation.
    if (m_isFollowPending)
        return;
    m_isFollowPending = true;
    QCoreApplication::postEvent(this, new QEvent(followEventType()), Qt::LowEventPriority);
}

bool ConversationView::event(QEvent *event)
{
    if (event->type() != followEventType())
        return QScrollArea::event(event);
    m_isFollowPending = false;
    if (m_followsAnswer && m_scrollAnimation->state() != QAbstractAnimation::Running)
        scrollToBottom(Animation::none);
    verticalScrollBar()->setUpdatesEnabled(true); // repaints it, if its range changed
    return true;
}

void ConversationView::scheduleScrollToBottom()
{
    QTimer::singleShot(m_scrollDelay, this, [this] {
        if (m_followsAnswer)
            scrollToBottom(Animation::animated);
    });
}

void ConversationView::updateAccessibleName()
{
    // The name change is how a screen reader hears that the answer is complete.
    const QString name = m_state.isLoading() ? tr("Answer, loading") : tr("Answer");
    if (accessibleName() != name)
        setAccessibleName(name);
}

int ConversationView::bottomScrollValue() const
{
    // The bottom anchor aligned with the bottom edge of the visible area.
    const int anchorBottom = m_bottomAnchor->geometry().bottom() + 1;
    return qBound(0, anchorBottom - viewport()->height(), verticalScrollBar()->maximum());
}

void ConversationView::scrollToBottom(Animation animation)
{
    // Without the anchor (loading and error-only states) there is nothing to scroll to.
    if (m_bottomAnchor->isHidden())
        return;
    m_scrollAnimation->stop();
    const int target = bottomScrollValue();
    // An animation of no duration would end without setting its value.
    if (animation == Animation::none || m_scrollAnimation->duration() == 0
        || verticalScrollBar()->value() == target) {
        verticalScrollBar()->setValue(target);
        return;
    }
    m_scrollAnimation->setStartValue(verticalScrollBar()->value());
    m_scrollAnimation->setEndValue(target);
    m_scrollAnimation->start();
}

void ConversationView::onUserScrolled()
{
    // The slider position is already the one the user asked for.
    m_scrollAnimation->stop();
    m_followsAnswer =
        verticalScrollBar()->sliderPosition() >= bottomScrollValue() - bottomTolerance;
}
