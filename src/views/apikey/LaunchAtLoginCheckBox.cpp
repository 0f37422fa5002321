#include "views/apikey/LaunchAtLoginCheckBox.h"

#include "services/LaunchAtLoginManager.h"

LaunchAtLoginCheckBox::LaunchAtLoginCheckBox(LaunchAtLoginManager &launchAtLogin, QWidget *parent)
    : QCheckBox(tr("Start Brimlark at &login"), parent)
{
    setObjectName(QStringLiteral("launchAtLoginCheckBox"));
    setToolTip(tr("Also switched with \"Launch at Login\" in the tray menu"));
    setChecked(launchAtLogin.isEnabled());
    connect(this, &QCheckBox::toggled, this, [&launchAtLogin](bool checked) {
        if (checked != launchAtLogin.isEnabled())
            launchAtLogin.setIsEnabled(checked);
    });
    connect(&launchAtLogin, &LaunchAtLoginManager::isEnabledChanged, this, &QCheckBox::setChecked);
}
