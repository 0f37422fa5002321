#include "services/ClipboardManager.h"

#include "services/SelectionCapture.h"

#include <QPointer>
#include <QTimer>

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
{ }

void ClipboardManager::captureSelectedText(const CancellationToken &token, Completion completion)
{
    m_waiting.push_back(Request { token, std::move(completion) });
    if (!m_isCapturing) {
        m_isCapturing = true;
        QTimer::singleShot(0, this, &ClipboardManager::startNext);
    }
}

void ClipboardManager::startNext()
{
    if (m_waiting.empty()) {
        m_isCapturing = false;
        return;
    }
    Request request = std::move(m_waiting.front());
    m_waiting.pop_front();
    const QPointer<ClipboardManager> self(this);
    auto *capture = new SelectionCapture(
        SelectionCapture::Platform { m_inputAccess, m_systemClipboard, m_keyboard,
                                     m_frontApplication },
        request.token,
        [self, completion = std::move(request.completion)](const QString &text,
                                                           std::exception_ptr error) {
            if (completion)
                completion(text, error);
            if (self)
                self->startNext();
        },
        this);
    capture->start();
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
