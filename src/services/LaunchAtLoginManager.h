#pragma once

#include <QObject>
#include <QString>

class LoginItemService;
class PreferencesStore;

// Whether the program starts at login, and the switch for it. The very first run turns it on.
class LaunchAtLoginManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setIsEnabled NOTIFY isEnabledChanged)

public:
    static inline const QString hasLaunchedBeforeKey = QStringLiteral("hasLaunchedBefore");

    // Reads the registration once; on the first run (no "hasLaunchedBefore") registers the
    // program unless it already is.
    LaunchAtLoginManager(LoginItemService &loginItem, PreferencesStore &preferences,
                         QObject *parent = nullptr);

    bool isEnabled() const { return m_isEnabled; }
    // Stores the value, tells observers, then registers (true) or unregisters (false); on
    // failure writes one line to standard output and returns to the previous value.
    void setIsEnabled(bool isEnabled);
    void toggle() { setIsEnabled(!m_isEnabled); }

Q_SIGNALS:
    void isEnabledChanged(bool isEnabled);

private:
    void enable();
    void disable();
    void storeFlag(bool isEnabled);

    LoginItemService &m_loginItem;
    bool m_isEnabled = false;
};
