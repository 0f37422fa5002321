#include "views/popup/ExplanationPopupController.h"

#include "models/BrimlarkError.h"
#include "platform/DesktopWindows.h"
#include "platform/PointerPosition.h"
#include "utilities/FailureMessage.h"
#include "views/popup/ExplanationPopupView.h"
#include "views/popup/FollowUpRequest.h"
#include "views/popup/KeyablePanel.h"
#include "views/popup/PopupPlacement.h"
#include "views/popup/PopupState.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace {
constexpr quint16 escapeKeyCode = 53;

// The visible frame the popup is kept inside: the screen under the pointer (the one the user
// works on), or the primary screen when the pointer is on none.
const QScreen *placementScreen(QPoint pointer)
{
    if (const QScreen *screen = QGuiApplication::screenAt(pointer))
        return screen;
    return QGuiApplication::primaryScreen();
}
} // namespace

ExplanationPopupController::ExplanationPopupController(EventMonitors &eventMonitors,
                                                       PointerPosition &pointerPosition,
                                                       OpenAIAPIService &chatService,
                                                       KeychainManager &keychain, QObject *parent)
    : ExplanationPopupController(eventMonitors, pointerPosition,
                                 FollowUpChatClient::fromServices(chatService, keychain), parent)
{ }

ExplanationPopupController::ExplanationPopupController(EventMonitors &eventMonitors,
                                                       PointerPosition &pointerPosition,
                                                       FollowUpChatClient chatClient,
                                                       QObject *parent)
    : QObject(parent)
    , m_eventMonitors(eventMonitors)
    , m_pointerPosition(pointerPosition)
    , m_chatClient(std::move(chatClient))
    , m_popupState(std::make_unique<PopupState>())
{ }

ExplanationPopupController::~ExplanationPopupController()
{
    removeMonitor(m_eventMonitor);
    removeMonitor(m_localEventMonitor);
    removeMonitor(m_globalKeyMonitor);
    delete m_panel.data();
}

KeyablePanel *ExplanationPopupController::panel() const
{
    return m_panel;
}

ExplanationPopupView *ExplanationPopupController::hostingView() const
{
    return m_hostingView;
}

void ExplanationPopupController::show(const QString &originalText,
                                      const std::optional<QString> &explanation, bool isLoading,
                                      const std::optional<QString> &error)
{
    QMetaObject::invokeMethod(
        this,
        [this, originalText, explanation, isLoading, error] {
            m_popupState->setConversationHistory({});
            createAndShowPanel(originalText, explanation, isLoading, error);
        },
        Qt::QueuedConnection);
}

void ExplanationPopupController::updateContent(const QString &originalText,
                                               const std::optional<QString> &explanation,
                                               bool isLoading, const std::optional<QString> &error)
{
    QMetaObject::invokeMethod(
        this,
        [this, originalText, explanation, isLoading, error] {
            applyContent(originalText, explanation, isLoading, error);
        },
        Qt::QueuedConnection);
}

void ExplanationPopupController::dismiss()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            removeMonitor(m_eventMonitor);
            removeMonitor(m_localEventMonitor);
            removeMonitor(m_globalKeyMonitor);
            if (KeyablePanel *panel = m_panel) {
                m_panel = nullptr;
                m_hostingView = nullptr;
                panel->hide();
                panel->close(); // deletes it
            }
            m_panel = nullptr;
            m_hostingView = nullptr;
        },
        Qt::QueuedConnection);
}

void ExplanationPopupController::applyContent(const QString &originalText,
                                              const std::optional<QString> &explanation,
                                              bool isLoading, const std::optional<QString> &error)
{
    m_popupState->setOriginalText(originalText);
    m_popupState->setExplanation(explanation);
    m_popupState->setIsLoading(isLoading);
    m_popupState->setError(error);
    if (!explanation)
        return;
    // The first answer mirrors the explanation until follow-ups have been asked.
    const qsizetype count = m_popupState->conversationHistory().size();
    if (count == 0)
        m_popupState->addMessage(QStringLiteral("assistant"), *explanation);
    else if (count == 1)
        m_popupState->updateMessageContent(0, *explanation);
}

void ExplanationPopupController::createAndShowPanel(const QString &originalText,
                                                    const std::optional<QString> &explanation,
                                                    bool isLoading,
                                                    const std::optional<QString> &error)
{
    if (m_panel) {
        // Work posted in between runs before these values are applied.
        QMetaObject::invokeMethod(
            this,
            [this, originalText, explanation, isLoading, error] {
                applyContent(originalText, explanation, isLoading, error);
            },
            Qt::QueuedConnection);
        return;
    }

    m_popupState->setOriginalText(originalText);
    m_popupState->setExplanation(explanation);
    m_popupState->setIsLoading(isLoading);
    m_popupState->setError(error);

    const QPointer<ExplanationPopupController> self(this);
    const bool composited = !m_desktopWindows || m_desktopWindows->isCompositing();
    auto *view = new ExplanationPopupView(
        *m_popupState,
        [self] {
            if (self)
                self->dismiss();
        },
        [self](const QString &question) {
            if (self)
                self->sendFollowUp(question);
        },
        composited ? ExplanationPopupView::Backdrop::composited
                   : ExplanationPopupView::Backdrop::opaque);
    const QMargins margins = view->cardMargins();
    auto *panel = new KeyablePanel(margins, minimumSize, maximumSize);
    if (composited)
        panel->setAttribute(Qt::WA_TranslucentBackground);
    else
        panel->setCornerMask(ExplanationPopupView::cornerRadius);
    panel->setContentWidget(view);
    panel->resize(initialSize.grownBy(margins));
    const QPoint cardTopLeft = panelCardTopLeft(panel->cardRect().size());
    panel->showAt(cardTopLeft - QPoint(margins.left(), margins.top()));
    if (m_desktopWindows && panel->windowHandle())
        m_desktopWindows->showOnAllWorkspaces(*panel->windowHandle());

    m_panel = panel;
    m_hostingView = view;
    connect(panel, &KeyablePanel::closed, this, [this, panel] {
        if (m_panel == panel)
            dismiss();
    });
    setupDismissalMonitoring();
}

QPoint ExplanationPopupController::panelCardTopLeft(QSize cardSize) const
{
    const QPoint pointer = m_pointerPosition.position();
    const std::optional<ScreenCoordinates> coordinates = ScreenCoordinates::forPrimaryScreen();
    const QScreen *screen = placementScreen(pointer);
    if (!coordinates || !screen)
        return pointer;
    const QPoint origin = calculatePosition(cardSize, coordinates->pointFromQt(pointer),
                                            coordinates->rectFromQt(screen->availableGeometry()));
    return coordinates->rectToQt(QRect(origin, cardSize)).topLeft();
}

bool ExplanationPopupController::panelContains(QPoint pointer) const
{
    // The whole window counts, shadow border included: a click there reaches the panel, not
    // the application below it.
    const QRect frame = m_panel->frameGeometry();
    if (const auto coordinates = ScreenCoordinates::forPrimaryScreen())
        return frameContainsPoint(coordinates->rectFromQt(frame),
                                  coordinates->pointFromQt(pointer));
    return frame.contains(pointer);
}

void ExplanationPopupController::setupDismissalMonitoring()
{
    const QPointer<ExplanationPopupController> self(this);
    const QPointer<KeyablePanel> shownPanel = m_panel;
    QTimer::singleShot(outsideClickDelayMilliseconds, this, [this, self, shownPanel] {
        // Only for the panel that asked: a panel closed and replaced within the delay must not
        // leave a second mouse monitor behind.
        if (!m_panel || m_panel != shownPanel)
            return;
        const auto onMouseDown = [self](const InputEvent &) {
            if (!self || !self->m_panel)
                return;
            if (!self->panelContains(self->m_pointerPosition.position()))
                self->dismiss();
        };
        m_eventMonitor = m_eventMonitors.addGlobalMonitor(InputEventMask::mouseDown, onMouseDown);
    });

    const auto onKeyDown = [self](const InputEvent &event) {
        if (event.keyCode == escapeKeyCode && self)
            self->dismiss();
    };
    m_globalKeyMonitor = m_eventMonitors.addGlobalMonitor(InputEventMask::keyDown, onKeyDown);
    const auto onLocalKeyDown = [self](const InputEvent &event) -> std::optional<InputEvent> {
        if (event.keyCode != escapeKeyCode)
            return event; // typing in the follow-up field goes on
        if (self)
            self->dismiss();
        return std::nullopt; // Escape closes the popup and never reaches the field
    };
    m_localEventMonitor = m_eventMonitors.addLocalMonitor(InputEventMask::keyDown, onLocalKeyDown);
}

void ExplanationPopupController::removeMonitor(std::optional<MonitorToken> &token)
{
    if (!token)
        return;
    m_eventMonitors.removeMonitor(*token);
    token.reset();
}

void ExplanationPopupController::sendFollowUp(const QString &question)
{
    QMetaObject::invokeMethod(
        this, [this, question] { startFollowUp(question); }, Qt::QueuedConnection);
}

void ExplanationPopupController::startFollowUp(const QString &question)
{
    if (question.isEmpty())
        return;
    PopupState &state = *m_popupState;
    state.addMessage(QStringLiteral("user"), question);
    state.setIsLoading(true);
    state.setError(std::nullopt);
    state.addMessage(QStringLiteral("assistant"), QString());

    // The request is built from this moment's conversation, without the empty answer.
    QList<ConversationMessage> conversation = state.conversationHistory();
    const QUuid answerId = conversation.takeLast().id();
    const QString originalText = state.originalText();
    QMetaObject::invokeMethod(
        this,
        [this, answerId, originalText, conversation] {
            streamFollowUp(answerId, originalText, conversation);
        },
        Qt::QueuedConnection);
}

void ExplanationPopupController::streamFollowUp(QUuid answerId, const QString &originalText,
                                                const QList<ConversationMessage> &conversation)
{
    const std::optional<QString> apiKey =
        m_chatClient.getAPIKey ? m_chatClient.getAPIKey() : std::nullopt;
    if (!apiKey || !m_chatClient.streamRequest) {
        finishFollowUp(answerId, std::make_exception_ptr(BrimlarkError::noAPIKey()), QString());
        return;
    }
    const QString model = m_chatClient.model ? m_chatClient.model() : QString();
    const OpenAIRequest request = makeFollowUpRequest(model, originalText, conversation);
    const QPointer<ExplanationPopupController> self(this);
    auto answer = std::make_shared<QString>();
    m_chatClient.streamRequest(
        request, *apiKey,
        [self, answerId, answer](const QString &answerSoFar) {
            *answer = answerSoFar;
            if (self)
                self->updateFollowUpAnswer(answerId, answerSoFar);
        },
        [self, answerId, answer](std::exception_ptr error) {
            if (self)
                self->finishFollowUp(answerId, error, *answer);
        });
}

qsizetype ExplanationPopupController::indexOfMessage(QUuid id) const
{
    const QList<ConversationMessage> conversation = m_popupState->conversationHistory();
    for (qsizetype index = 0; index < conversation.size(); ++index) {
        if (conversation[index].id() == id)
            return index;
    }
    return -1;
}

// The answer is found by its identity, not its position: once a new popup has replaced the
// conversation, a follow-up still streaming must not write into the new one.
void ExplanationPopupController::updateFollowUpAnswer(QUuid answerId, const QString &text)
{
    const qsizetype index = indexOfMessage(answerId);
    if (index >= 0)
        m_popupState->updateMessageContent(index, text);
}

void ExplanationPopupController::finishFollowUp(QUuid answerId, std::exception_ptr error,
                                                const QString &answer)
{
    const qsizetype index = indexOfMessage(answerId);
    if (index < 0)
        return; // the conversation it belonged to is gone, and so are its loading and error
    if (!error) {
        m_popupState->updateMessageContent(index, answer);
        m_popupState->setIsLoading(false);
        return;
    }
    // The question stays; its partial or empty answer goes.
    QList<ConversationMessage> conversation = m_popupState->conversationHistory();
    conversation.removeAt(index);
    m_popupState->setConversationHistory(conversation);
    m_popupState->setError(failureMessage(error));
    m_popupState->setIsLoading(false);
}
