#include "services/ClipboardManager.h"

#include "services/SelectionCapture.h"

#include <utility>

namespace {

// WM_CLASS names (compared in lower case) of terminal emulators whose copy shortcut is
// Control+Shift+C.
const QStringList controlShiftCTerminals = {
    QStringLiteral("gnome-terminal"),
    QStringLiteral("gnome-terminal-server"),
    QStringLiteral("org.gnome.terminal"),
    QStringLiteral("org.gnome.console"),
    QStringLiteral("kgx"),
    QStringLiteral("org.gnome.ptyxis"),
    QStringLiteral("konsole"),
    QStringLiteral("org.kde.konsole"),
    QStringLiteral("yakuake"),
    QStringLiteral("xfce4-terminal"),
    QStringLiteral("alacritty"),
    QStringLiteral("kitty"),
    QStringLiteral("tilix"),
    QStringLiteral("com.gexperts.tilix"),
    QStringLiteral("terminator"),
    QStringLiteral("st"),
    QStringLiteral("st-256color"),
    QStringLiteral("wezterm"),
    QStringLiteral("org.wezfurlong.wezterm"),
    QStringLiteral("foot"),
    QStringLiteral("footclient"),
    QStringLiteral("lxterminal"),
    QStringLiteral("mate-terminal"),
    QStringLiteral("qterminal"),
    QStringLiteral("sakura"),
    QStringLiteral("terminology"),
    QStringLiteral("guake"),
    QStringLiteral("tilda"),
    QStringLiteral("deepin-terminal"),
    QStringLiteral("cool-retro-term"),
    QStringLiteral("ghostty"),
    QStringLiteral("com.mitchellh.ghostty"),
    QStringLiteral("contour"),
    QStringLiteral("tabby"),
    QStringLiteral("hyper"),
    QStringLiteral("termite"),
    QStringLiteral("roxterm"),
    QStringLiteral("blackbox"),
    QStringLiteral("com.raggesilver.blackbox"),
};

// Terminals whose stock bindings copy to PRIMARY only, and that send Control+Shift+C to the
// program in them as the interrupt character.
const QStringList primaryOnlyTerminals = {
    QStringLiteral("xterm"), QStringLiteral("uxterm"),       QStringLiteral("urxvt"),
    QStringLiteral("rxvt"),  QStringLiteral("rxvt-unicode"), QStringLiteral("aterm"),
    QStringLiteral("eterm"),
};

} // namespace

ClipboardManager::ClipboardManager(InputAccess &inputAccess, SystemClipboard &systemClipboard,
                                   SyntheticKeyboard &keyboard, FrontApplication &frontApplication,
                                   QObject *parent)
    : QObject(parent)
    , m_inputAccess(inputAccess)
    , m_systemClipboard(systemClipboard)
    , m_keyboard(keyboard)
    , m_frontApplication(frontApplication)
{
    m_pendingExpiry.setSingleShot(true);
    connect(&m_pendingExpiry, &QTimer::timeout, this, [this] {
        m_pending = {};
        startNext();
    });
    m_systemClipboard.setChangeHandler([this] { onClipboardChanged(); });
}

ClipboardManager::~ClipboardManager()
{
    m_systemClipboard.setChangeHandler({});
}

void ClipboardManager::captureSelectedText(const CancellationToken &token, Completion completion)
{
    m_waiting.push_back(Request { token, std::move(completion) });
    QTimer::singleShot(0, this, &ClipboardManager::startNext);
}

void ClipboardManager::replaceSelection(WindowActivation &windows,
                                        SelectionReplacement::Target target,
                                        SelectionReplacement::Ended done)
{
    m_waiting.push_back(
        Request { {}, {}, Replacement { &windows, std::move(target), std::move(done) } });
    QTimer::singleShot(0, this, &ClipboardManager::startNext);
}

void ClipboardManager::startNext()
{
    // Called again when the capture, replacement or put-back under way has ended.
    if (m_waiting.empty() || m_capture || m_replacement || m_putBacksUnderWay > 0)
        return;
    // A late copy landing during the paste would be pasted, or put back over the answer: a
    // replacement waits until none can come any more (m_pendingExpiry calls again).
    if (m_waiting.front().replacement && !m_pending.isEmpty())
        return;
    Request request = std::move(m_waiting.front());
    m_waiting.pop_front();
    if (request.replacement)
        return startReplacement(std::move(*request.replacement));
    m_pendingExpiry.stop();
    const QPointer<ClipboardManager> self(this);
    m_capture = new SelectionCapture(
        SelectionCapture::Platform { m_inputAccess, m_systemClipboard, m_keyboard,
                                     m_frontApplication },
        request.token, std::exchange(m_pending, {}),
        [self, completion = std::move(request.completion)](
            const QString &text, std::exception_ptr error, PendingCopies pending) {
            if (self) {
                self->m_capture = nullptr;
                self->watch(std::move(pending));
            }
            if (completion)
                completion(text, error);
            if (self)
                self->startNext();
        },
        this);
    m_capture->start(selectionSource());
}

SelectionSourceSetting::Source ClipboardManager::selectionSource() const
{
    return m_systemClipboard.readsSelectedTextFromPrimary()
        ? SelectionSourceSetting::Source::primary
        : m_selectionSource;
}

void ClipboardManager::startReplacement(Replacement replacement)
{
    const QPointer<ClipboardManager> self(this);
    m_replacement = new SelectionReplacement(
        SelectionReplacement::Platform { m_systemClipboard, m_keyboard, *replacement.windows },
        std::move(replacement.target),
        [self, done = std::move(replacement.done)](std::exception_ptr error) {
            if (self)
                self->m_replacement = nullptr;
            if (done)
                done(error);
            if (self)
                self->startNext();
        },
        this);
    m_replacement->start();
}

void ClipboardManager::onClipboardChanged()
{
    if (m_capture) {
        m_capture->onClipboardChanged();
        return;
    }
    if (m_pending.isEmpty())
        return;
    // A copy that landed after its capture had given up.
    --m_pending.count;
    putBack(m_pending.saved);
    if (m_pending.count == 0)
        m_pending = {};
}

void ClipboardManager::watch(PendingCopies pending)
{
    if (pending.isCopyOnClipboard)
        putBack(pending.saved);
    if (pending.isEmpty())
        return;
    pending.isCopyOnClipboard = false;
    m_pending = std::move(pending);
    m_pendingExpiry.start(std::chrono::milliseconds(m_pending.deadline.remainingTime()));
}

void ClipboardManager::putBack(const SystemClipboard::Contents &saved)
{
    // The next capture saves the clipboard only once it is the user's again.
    ++m_putBacksUnderWay;
    const QPointer<ClipboardManager> self(this);
    m_systemClipboard.writeContents(saved, [self] {
        if (!self)
            return;
        --self->m_putBacksUnderWay;
        self->startNext();
    });
}

ClipboardManager::CopyCommand ClipboardManager::copyCommandFor(const QStringList &windowClass)
{
    for (const QString &name : windowClass) {
        const QString lower = name.toLower();
        if (primaryOnlyTerminals.contains(lower))
            return CopyCommand::none;
        if (controlShiftCTerminals.contains(lower))
            return CopyCommand::controlShiftC;
    }
    return CopyCommand::controlC;
}
