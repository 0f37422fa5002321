#include "views/popup/ExplanationPopupController.h"

#include "platform/DesktopWindows.h"
#include "platform/PointerPosition.h"
#include "views/popup/ExplanationPopupView.h"
#include "views/popup/PopupPanel.h"
#include "views/popup/PopupPlacement.h"
#include "views/popup/PopupState.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QTimer>

namespace {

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
                                                       QObject *parent)
    : QObject(parent)
    , m_eventMonitors(eventMonitors)
    , m_pointerPosition(pointerPosition)
    , m_popupState(std::make_unique<PopupState>())
{ }

ExplanationPopupController::~ExplanationPopupController()
{
    removeMonitor(m_eventMonitor);
    removeMonitor(m_localEventMonitor);
    removeMonitor(m_globalKeyMonitor);
    delete m_panel.data();
    delete m_preparedPanel.panel.data();
}

PopupPanel *ExplanationPopupController::panel() const
{
    return m_panel;
}

ExplanationPopupView *ExplanationPopupController::hostingView() const
{
    return m_hostingView;
}

void ExplanationPopupController::show(const PopupContent &content)
{
    QMetaObject::invokeMethod(
        this,
        [this, content] {
            m_popupState->setConversationHistory({});
            createAndShowPanel(content);
        },
        Qt::QueuedConnection);
}

void ExplanationPopupController::updateContent(const PopupContent &content)
{
    QMetaObject::invokeMethod(
        this, [this, content] { applyContent(content); }, Qt::QueuedConnection);
}

void ExplanationPopupController::dismiss()
{
    // Told at once, in call order: a run started after this call is not the one closed.
    if (m_panel)
        Q_EMIT dismissed();
    QMetaObject::invokeMethod(
        this,
        [this] {
            removeMonitor(m_eventMonitor);
            removeMonitor(m_localEventMonitor);
            removeMonitor(m_globalKeyMonitor);
            m_escapeGrab.reset();
            m_focusGrab.reset();
            PopupPanel *panel = m_panel;
            m_panel = nullptr;
            m_hostingView = nullptr;
            if (panel) {
                panel->hide();
                panel->close(); // deletes it
                schedulePanelPreparation();
            }
        },
        Qt::QueuedConnection);
}

void ExplanationPopupController::focusPopup()
{
    if (!m_panel || !m_hostingView)
        return;
    m_panel->setAllowsKeyStatus(true);
    m_hostingView->takeFocus();
}

void ExplanationPopupController::applyContent(const PopupContent &content)
{
    m_popupState->setContent(content);
    if (!content.explanation)
        return;
    // The first answer mirrors the explanation until follow-ups have been asked.
    const qsizetype count = m_popupState->conversationHistory().size();
    if (count == 0)
        m_popupState->addMessage(QStringLiteral("assistant"), *content.explanation);
    else if (count == 1)
        m_popupState->updateMessageContent(0, *content.explanation);
}

void ExplanationPopupController::createAndShowPanel(const PopupContent &content)
{
    if (m_panel) {
        // Work posted in between runs before these values are applied.
        QMetaObject::invokeMethod(
            this, [this, content] { applyContent(content); }, Qt::QueuedConnection);
        return;
    }

    m_popupState->setContent(content);

    const BuiltPanel built = takePanel();
    PopupPanel *panel = built.panel;
    const QMargins margins = panel->cardMargins();
    const QPoint cardTopLeft = panelCardTopLeft(panel->cardRect().size());
    panel->showAt(cardTopLeft - QPoint(margins.left(), margins.top()));
    if (m_desktopWindows && panel->windowHandle()) {
        m_desktopWindows->showOnAllWorkspaces(*panel->windowHandle());
        m_desktopWindows->keepOutOfTaskbar(*panel->windowHandle());
    }

    m_panel = panel;
    m_hostingView = built.view;
    connect(panel, &PopupPanel::closed, this, [this, panel] {
        if (m_panel == panel)
            dismiss();
    });
    setupDismissalMonitoring();
}

void ExplanationPopupController::preparePanelsAhead(std::chrono::milliseconds firstAfter)
{
    m_preparesPanelsAhead = true;
    QTimer::singleShot(firstAfter, this, [this] {
        // A popup on screen already has the next one built when it closes.
        if (!m_panel)
            schedulePanelPreparation();
    });
}

void ExplanationPopupController::schedulePanelPreparation()
{
    if (!m_preparesPanelsAhead)
        return;
    // After the closing popup's own deletion and whatever else the close set off.
    QTimer::singleShot(0, this, [this] {
        if (!m_preparedPanel.panel)
            m_preparedPanel = buildPanel(!m_desktopWindows || m_desktopWindows->isCompositing(),
                                         ConversationView::Refresh::whenShown);
    });
}

ExplanationPopupController::BuiltPanel ExplanationPopupController::takePanel()
{
    const bool composited = !m_desktopWindows || m_desktopWindows->isCompositing();
    BuiltPanel prepared = std::exchange(m_preparedPanel, {});
    if (prepared.panel && prepared.isComposited == composited)
        return prepared;
    delete prepared.panel.data();
    return buildPanel(composited, ConversationView::Refresh::always);
}

ExplanationPopupController::BuiltPanel
ExplanationPopupController::buildPanel(bool composited, ConversationView::Refresh refresh)
{
    const QPointer<ExplanationPopupController> self(this);
    auto *view = new ExplanationPopupView(
        *m_popupState,
        [self] {
            if (self)
                self->dismiss();
        },
        [self](const QString &question) {
            if (!self)
                return;
            QMetaObject::invokeMethod(
                self.data(), [self, question] { Q_EMIT self->followUpAsked(question); },
                Qt::QueuedConnection);
        },
        composited ? ExplanationPopupView::Backdrop::composited
                   : ExplanationPopupView::Backdrop::opaque,
        refresh);
    connect(view, &ExplanationPopupView::replaceSelectionRequested, this,
            &ExplanationPopupController::replaceSelectionRequested, Qt::QueuedConnection);
    const QMargins margins = view->cardMargins();
    auto *panel = new PopupPanel(margins, minimumSize, maximumSize);
    panel->setAccessibleName(tr("Brimlark answer"));
    if (composited)
        panel->setAttribute(Qt::WA_TranslucentBackground);
    else
        panel->setCornerMask(ExplanationPopupView::cornerRadius);
    panel->setContentWidget(view);
    panel->resize(initialSize.grownBy(margins));
    // What showing would do first: styles, fonts and layout. Not the native window: one made
    // before its position is known and moved before it is mapped takes clicks and keys
    // unreliably under openbox.
    panel->ensurePolished();
    panel->layout()->activate();
    return { panel, view, composited };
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
    const QPointer<PopupPanel> shownPanel = m_panel;
    QTimer::singleShot(m_outsideClickDelay, this, [this, self, shownPanel] {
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
        if (event.keyCode == KeyCode::escape && self)
            self->dismiss();
    };
    m_globalKeyMonitor = m_eventMonitors.addGlobalMonitor(InputEventMask::keyDown, onKeyDown);
    const auto onLocalKeyDown = [self](const InputEvent &event) -> std::optional<InputEvent> {
        if (event.keyCode != KeyCode::escape)
            return event; // typing in the follow-up field goes on
        if (self)
            self->dismiss();
        return std::nullopt; // Escape closes the popup and never reaches the field
    };
    m_localEventMonitor = m_eventMonitors.addLocalMonitor(InputEventMask::keyDown, onLocalKeyDown);
    if (m_hotkeyGrabs) {
        m_escapeGrab =
            m_hotkeyGrabs->grabWhileHeld({ KeyCode::escape, 0 }, [self](const InputEvent &) {
                if (self)
                    self->dismiss();
            });
        m_focusGrab = m_hotkeyGrabs->grabWhileHeld(focusKey, [self](const InputEvent &) {
            if (self)
                self->focusPopup();
        });
    }
}

void ExplanationPopupController::removeMonitor(std::optional<MonitorToken> &token)
{
    if (!token)
        return;
    m_eventMonitors.removeMonitor(*token);
    token.reset();
}
