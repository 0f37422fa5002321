#include "X11TestSupport.h"

#include "support/ChatStandIn.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace X11Test {

QByteArray run(const QString &program, const QStringList &arguments, int *exitCode)
{
    QProcess process;
    process.start(program, arguments);
    process.closeWriteChannel();
    // Keep our own event loop going: this process may own the selection the command reads.
    if (!waitUntil([&] { return process.state() == QProcess::NotRunning; }, 10000)) {
        process.kill();
        process.waitForFinished();
    }
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAllStandardOutput();
}

void xdotool(const QStringList &arguments)
{
    run(QStringLiteral("xdotool"), arguments);
}

void moveMouse(QPoint point)
{
    xdotool(
        { QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()) });
}

void clickAt(QPoint point)
{
    xdotool({ QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()),
              QStringLiteral("click"), QStringLiteral("1") });
}

void clickWidget(const QWidget *widget)
{
    clickAt(widget->mapToGlobal(widget->rect().center()));
}

QString menuLabel(const QAction &entry)
{
    const QString text = entry.text().section(QLatin1Char('\t'), 0, 0);
    QString label;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        label += text.at(i);
    }
    return label;
}

QAction *menuEntry(const QMenu &menu, const QString &label)
{
    for (QAction *entry : menu.actions()) {
        if (!entry->isSeparator() && menuLabel(*entry) == label)
            return entry;
    }
    return nullptr;
}

void clickMenuEntry(const QMenu &menu, const QAction &entry)
{
    clickAt(menu.mapToGlobal(menu.actionGeometry(const_cast<QAction *>(&entry)).center()));
}

bool isKeptOutOfTaskbars(unsigned long window)
{
    const QString id = QString::number(window);
    const QByteArray attributes = run(QStringLiteral("xwininfo"), { QStringLiteral("-id"), id });
    if (attributes.contains("Override Redirect State: yes"))
        return true;
    return run(QStringLiteral("xprop"),
               { QStringLiteral("-id"), id, QStringLiteral("_NET_WM_STATE") })
        .contains("_NET_WM_STATE_SKIP_TASKBAR");
}

QString focusedWindowClass()
{
    const QByteArray window =
        run(QStringLiteral("xdotool"), { QStringLiteral("getwindowfocus") }).trimmed();
    return QString::fromUtf8(
        run(QStringLiteral("xprop"),
            { QStringLiteral("-id"), QString::fromUtf8(window), QStringLiteral("WM_CLASS") }));
}

namespace {

QStringList visibleWindows(const QString &criterion, const QString &value)
{
    return QString::fromUtf8(
               run(QStringLiteral("xdotool"),
                   { QStringLiteral("search"), QStringLiteral("--onlyvisible"), criterion, value }))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

QStringList visibleWindowsNamed(const QString &pattern)
{
    return visibleWindows(QStringLiteral("--name"), pattern);
}

QStringList visibleWindowsOf(qint64 pid)
{
    return visibleWindows(QStringLiteral("--pid"), QString::number(pid));
}

bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

void pump(int ms)
{
    waitUntil([] { return false; }, ms);
}

namespace {

// KWin has no screencopy protocol for grim: its own screenshot service writes the raw pixels of
// the whole workspace into a pipe and says their form in its answer.
void saveKWinScreenshot(const QString &file)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.KWin"), QStringLiteral("/org/kde/KWin/ScreenShot2"),
        QStringLiteral("org.kde.KWin.ScreenShot2"), QStringLiteral("CaptureWorkspace"));
    message << QVariantMap() << QVariant::fromValue(QDBusUnixFileDescriptor(fds[1]));
    ::close(fds[1]); // the message holds a copy
    const QDBusReply<QVariantMap> reply = QDBusConnection::sessionBus().call(message);
    if (!reply.isValid()) {
        std::fprintf(stderr, "KWin took no screenshot: %s\n", qPrintable(reply.error().message()));
        ::close(fds[0]);
        return;
    }
    const QVariantMap form = reply.value();
    const int height = form.value(QStringLiteral("height")).toInt();
    const int stride = form.value(QStringLiteral("stride")).toInt();
    // Our copies of the pipe's end live as long as the sent message: read what the answer
    // announces, not up to the end of the pipe.
    QByteArray pixels(qsizetype(stride) * height, Qt::Uninitialized);
    qsizetype done = 0;
    QDeadlineTimer deadline(5000);
    while (done < pixels.size() && !deadline.hasExpired()) {
        pollfd readable { fds[0], POLLIN, 0 };
        if (poll(&readable, 1, 100) <= 0)
            continue;
        const ssize_t count = ::read(fds[0], pixels.data() + done, size_t(pixels.size() - done));
        if (count <= 0)
            break;
        done += count;
    }
    ::close(fds[0]);
    if (done < pixels.size())
        return;
    QImage(reinterpret_cast<const uchar *>(pixels.constData()),
           form.value(QStringLiteral("width")).toInt(), height, stride,
           QImage::Format(form.value(QStringLiteral("format")).toInt()))
        .save(file);
}

} // namespace

void saveScreenshot(const QString &name)
{
    const QString folder = qEnvironmentVariable("BRIMLARK_TEST_ARTIFACTS");
    if (folder.isEmpty())
        return;
    const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
    // The tests of the Wayland layer share these helpers; their session is a headless sway, or
    // a headless KWin.
    if (qEnvironmentVariable("XDG_CURRENT_DESKTOP") == QLatin1String("KDE"))
        saveKWinScreenshot(file);
    else if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        run(QStringLiteral("grim"), { file });
    else
        run(QStringLiteral("import"), { QStringLiteral("-window"), QStringLiteral("root"), file });
}

QList<QJsonObject> swayFloatingWindows()
{
    const QJsonDocument tree = QJsonDocument::fromJson(
        run(QStringLiteral("swaymsg"), { QStringLiteral("-t"), QStringLiteral("get_tree") }));
    QList<QJsonObject> windows;
    std::function<void(const QJsonObject &)> visit = [&](const QJsonObject &node) {
        for (const QJsonValue &floating : node[QStringLiteral("floating_nodes")].toArray())
            windows << floating.toObject();
        for (const QJsonValue &child : node[QStringLiteral("nodes")].toArray())
            visit(child.toObject());
    };
    visit(tree.object());
    return windows;
}

QMap<QString, QByteArray> clipboardTargets()
{
    const QStringList pseudoTargets = { QStringLiteral("TARGETS"), QStringLiteral("MULTIPLE"),
                                        QStringLiteral("TIMESTAMP"),
                                        QStringLiteral("SAVE_TARGETS") };
    QMap<QString, QByteArray> result;
    int exitCode = 0;
    const QByteArray targets =
        run(QStringLiteral("xclip"),
            { QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
              QStringLiteral("-t"), QStringLiteral("TARGETS") },
            &exitCode);
    if (exitCode != 0)
        return result;
    for (const QByteArray &line : targets.split('\n')) {
        const QString target = QString::fromUtf8(line.trimmed());
        if (target.isEmpty() || pseudoTargets.contains(target))
            continue;
        const QByteArray data = run(QStringLiteral("xclip"),
                                    { QStringLiteral("-o"), QStringLiteral("-selection"),
                                      QStringLiteral("clipboard"), QStringLiteral("-t"), target },
                                    &exitCode);
        if (exitCode == 0)
            result.insert(target, data);
    }
    return result;
}

namespace {

// Runs `use` with a connection of its own and the atom `name` on it.
template<typename Use> void withSelectionAtom(const char *name, Use use)
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (!xcb_connection_has_error(connection)) {
        xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name), nullptr);
        if (atom)
            use(connection, atom->atom);
        free(atom);
    }
    xcb_disconnect(connection);
}

} // namespace

quint32 selectionOwner(const char *name)
{
    quint32 owner = XCB_NONE;
    withSelectionAtom(name, [&](xcb_connection_t *connection, xcb_atom_t selection) {
        xcb_get_selection_owner_reply_t *reply = xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, selection), nullptr);
        if (reply)
            owner = reply->owner;
        free(reply);
    });
    return owner;
}

void clearSelection(const char *name)
{
    withSelectionAtom(name, [](xcb_connection_t *connection, xcb_atom_t selection) {
        xcb_set_selection_owner(connection, XCB_NONE, selection, XCB_CURRENT_TIME);
        // A round trip: the server has handled it before the connection goes.
        free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    });
}

FrontApp::FrontApp(const QStringList &arguments, const QProcessEnvironment &environment)
{
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process,
                     [this] { readLines(); });
    m_process.start(QStringLiteral(BRIMLARK_FRONT_APP), arguments);
    m_process.waitForStarted();
    waitUntil([this] { return m_isReady; }, 10000);
}

FrontApp::~FrontApp()
{
    m_process.terminate();
    if (!m_process.waitForFinished(3000))
        m_process.kill();
}

QString FrontApp::text()
{
    readLines();
    for (auto it = m_lines.crbegin(); it != m_lines.crend(); ++it) {
        if (it->startsWith(QStringLiteral("text:")))
            return it->mid(5);
    }
    return {};
}

QStringList FrontApp::lines()
{
    readLines();
    return m_lines;
}

void FrontApp::readLines()
{
    m_pending += m_process.readAllStandardOutput();
    qsizetype end = 0;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(m_pending.left(end));
        m_pending.remove(0, end + 1);
        m_lines << line;
        const QStringList words = line.split(QLatin1Char(' '));
        if (words.first() == QLatin1String("ready")) {
            m_isReady = true;
            if (words.size() == 5)
                m_shownLines =
                    QRect(words[1].toInt(), words[2].toInt(), words[3].toInt(), words[4].toInt());
        }
    }
}

QStringList chromiumAppArguments(const QString &url, const QString &profileFolder)
{
    QStringList arguments = { QStringLiteral("--no-first-run"),
                              QStringLiteral("--disable-background-networking"),
                              QStringLiteral("--disable-component-update"),
                              QStringLiteral("--disable-sync"),
                              QStringLiteral("--user-data-dir=") + profileFolder,
                              QStringLiteral("--window-size=600,300"),
                              QStringLiteral("--app=") + url };
    // Its sandbox refuses to run as root.
    if (::geteuid() == 0)
        arguments << QStringLiteral("--no-sandbox");
    return arguments;
}

DesktopApp::DesktopApp(const QString &program, const QStringList &arguments)
{
    // A group of its own, so that its helper processes (a browser's renderers) stop with it.
    m_process.setChildProcessModifier([] { ::setpgid(0, 0); });
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start(program, arguments);
    m_process.waitForStarted();
    m_group = m_process.processId();
}

DesktopApp::~DesktopApp()
{
    if (m_group <= 0)
        return;
    ::kill(-pid_t(m_group), SIGTERM);
    if (!waitUntil([this] { return m_process.state() == QProcess::NotRunning; }, 5000))
        ::kill(-pid_t(m_group), SIGKILL);
    m_process.waitForFinished(3000);
}

bool DesktopApp::waitForFocus(const QString &windowClass, int timeoutMs)
{
    return waitUntil([&] { return focusedWindowClass().contains(windowClass); }, timeoutMs);
}

} // namespace X11Test
