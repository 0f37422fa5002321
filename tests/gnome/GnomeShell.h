#pragma once

#include <QDBusConnection>
#include <QPoint>
#include <QString>

// GNOME Shell's own D-Bus services, as the tests of a headless GNOME session use them: each on a
// connection of its own, so the program in the test's process gains nothing from them.
namespace GnomeShell {

// Saves what the session shows to $BRIMLARK_TEST_ARTIFACTS/<name>.png, through the shell's
// screenshot service (which serves GNOME's own screenshot tool: this connection takes its name).
void saveScreenshot(const QString &name);
// Shows or leaves the overview.
bool setOverviewActive(bool isActive);
// Whether the overview shows.
bool isOverviewActive();

// What the permission store keeps for unsandboxed programs (which have no application id) in
// the screenshot portal's table: {"yes"} as after "Allow" in the portal's dialog, {"no"} as
// after "Deny", nothing as before either.
bool setScreenshotPermission(const QStringList &permission);

// Input of a remote desktop session of mutter's: the pointer and keyboard of the seat.
class RemoteInput
{
public:
    RemoteInput();
    ~RemoteInput();
    RemoteInput(const RemoteInput &) = delete;
    RemoteInput &operator=(const RemoteInput &) = delete;

    bool isReady() const { return !m_session.isEmpty(); }
    // Relative motions only (absolute ones need a screen cast stream): to the top-left corner,
    // where the pointer stops, and from there to `position`.
    void moveTo(QPoint position);
    void press(bool isPressed, int button = leftButton);
    void click(QPoint position);
    // An X keysym, pressed and released.
    void tap(uint keysym);

    static constexpr int leftButton = 0x110; // BTN_LEFT
    static constexpr int rightButton = 0x111; // BTN_RIGHT

private:
    bool call(const QString &method, const QVariantList &arguments);

    QDBusConnection m_bus;
    QString m_session;
};

} // namespace GnomeShell
