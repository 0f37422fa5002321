#include "services/LaunchAtLoginManager.h"

#include "services/LoginItemService.h"
#include "services/settings/PreferencesStore.h"
#include "utilities/Logging.h"

LaunchAtLoginManager::LaunchAtLoginManager(LoginItemService &loginItem,
                                           PreferencesStore &preferences, QObject *parent)
    : QObject(parent)
    , m_loginItem(loginItem)
{
    const bool isRegistered = m_loginItem.status() == LoginItemService::Status::enabled;
    m_isEnabled = isRegistered;
    if (preferences.boolValue(hasLaunchedBeforeKey))
        return;
    // Stored before the attempt: a registration that fails is not tried again at later starts.
    preferences.setBoolValue(hasLaunchedBeforeKey, true);
    if (!isRegistered)
        setIsEnabled(true);
}

void LaunchAtLoginManager::storeFlag(bool isEnabled)
{
    if (m_isEnabled == isEnabled)
        return;
    m_isEnabled = isEnabled;
    Q_EMIT isEnabledChanged(m_isEnabled);
}

void LaunchAtLoginManager::setIsEnabled(bool isEnabled)
{
    m_isEnabled = isEnabled;
    Q_EMIT isEnabledChanged(m_isEnabled);
    if (m_isEnabled)
        enable();
    else
        disable();
}

void LaunchAtLoginManager::enable()
{
    if (const std::optional<QString> error = m_loginItem.registerLoginItem()) {
        qCWarning(lcAutostart, "Failed to enable launch at login: %ls", qUtf16Printable(*error));
        storeFlag(false);
    }
}

void LaunchAtLoginManager::disable()
{
    if (const std::optional<QString> error = m_loginItem.unregisterLoginItem()) {
        qCWarning(lcAutostart, "Failed to disable launch at login: %ls", qUtf16Printable(*error));
        storeFlag(true);
    }
}
