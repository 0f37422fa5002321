#pragma once

#include <QCheckBox>

class LaunchAtLoginManager;

// "Start Brimlark at login" in the welcome window: shows whether the program is registered to
// start at login (the first start registers it) and registers or unregisters it when toggled; a
// change that fails shows as the state that really holds.
class LaunchAtLoginCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    LaunchAtLoginCheckBox(LaunchAtLoginManager &launchAtLogin, QWidget *parent = nullptr);
};
