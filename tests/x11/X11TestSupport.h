#pragma once

#include "support/StandInSettings.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ChatStandIn;
class QAction;
class QMenu;
class QWidget;

// Helpers for tests that drive real X clients on the test display.
namespace X11Test {

// Runs a command to its end (at most 10 s), with the event loop running, and gives its output.
QByteArray run(const QString &program, const QStringList &arguments, int *exitCode = nullptr);
// xdotool with these arguments.
void xdotool(const QStringList &arguments);
// Moves the pointer to `point` on the screen.
void moveMouse(QPoint point);
// Moves the pointer to `point` and clicks the left button there.
void clickAt(QPoint point);
// Clicks the centre of `widget` as a user would, through the X server.
void clickWidget(const QWidget *widget);
// The label of a menu entry as the user reads it: without its access key marker and without the
// shortcut column after the tab.
QString menuLabel(const QAction &entry);
// The entry of `menu` labelled `label`, or null.
QAction *menuEntry(const QMenu &menu, const QString &label);
// Clicks the entry of a shown menu as a user would, through the X server.
void clickMenuEntry(const QMenu &menu, const QAction &entry);
// Whether taskbars leave the window out: the window manager does not manage it at all
// (override-redirect, as menus), or it asks to be skipped (_NET_WM_STATE_SKIP_TASKBAR).
bool isKeptOutOfTaskbars(unsigned long window);
// The WM_CLASS line of the window that has the input focus.
QString focusedWindowClass();
// The visible windows whose name matches the regular expression `pattern`.
QStringList visibleWindowsNamed(const QString &pattern);
// The visible windows of the process `pid`.
QStringList visibleWindowsOf(qint64 pid);
// Pumps the event loop until `condition` holds or `timeoutMs` has passed.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 3000);
// Pumps the event loop for `ms`.
void pump(int ms);
// Saves what the screen shows to $BRIMLARK_TEST_ARTIFACTS/<name>.png.
void saveScreenshot(const QString &name);
// In a sway session: its floating windows as `swaymsg -t get_tree` describes them (app_id,
// rect in output coordinates, ...).
QList<QJsonObject> swayFloatingWindows();

using StandInSettings::settingsFilePath;
using StandInSettings::writeSettingsFor;

// The CLIPBOARD's data targets (pseudo-targets left out) with each one's bytes, read by xclip.
QMap<QString, QByteArray> clipboardTargets();
// The window that owns the selection `name` ("PRIMARY", "CLIPBOARD"), or 0 for none.
quint32 selectionOwner(const char *name);
// Leaves the selection `name` without an owner, as when its owner has gone.
void clearSelection(const char *name);

// The test suite's front application (tests/support/FrontApp.cpp) as a separate process.
class FrontApp
{
public:
    explicit FrontApp(
        const QStringList &arguments,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
    ~FrontApp();

    bool isReady() const { return m_isReady; }
    // Where the lines of --show-lines are on screen.
    QRect shownLines() const { return m_shownLines; }
    // The field's text as last reported.
    QString text();
    QStringList lines();
    bool isRunning() const { return m_process.state() == QProcess::Running; }

private:
    void readLines();

    QProcess m_process;
    QStringList m_lines;
    QByteArray m_pending;
    bool m_isReady = false;
    QRect m_shownLines;
};

// A real desktop application (a browser, an editor, a terminal), stopped with every process it
// started when destroyed.
// Chromium's arguments to show `url` in an app window of 600×300 with its own profile in
// `profileFolder`, and no first-run page or background traffic to slow it.
QStringList chromiumAppArguments(const QString &url, const QString &profileFolder);

class DesktopApp
{
public:
    DesktopApp(const QString &program, const QStringList &arguments);
    ~DesktopApp();

    // Whether a window whose WM_CLASS line contains `windowClass` has the input focus within
    // `timeoutMs`.
    bool waitForFocus(const QString &windowClass, int timeoutMs = 30000);
    bool isRunning() const { return m_process.state() == QProcess::Running; }

private:
    QProcess m_process;
    qint64 m_group = 0;
};

} // namespace X11Test
