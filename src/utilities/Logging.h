#pragma once

#include <QLoggingCategory>

// One category per subsystem, so that QT_LOGGING_RULES="brimlark.network.debug=true" turns on
// one of them. Warnings are on by default; they are the lines a user reads on standard error.
Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcActions)
Q_DECLARE_LOGGING_CATEGORY(lcAutostart)
Q_DECLARE_LOGGING_CATEGORY(lcCapture)
Q_DECLARE_LOGGING_CATEGORY(lcHotkeys)
Q_DECLARE_LOGGING_CATEGORY(lcKeyring)
Q_DECLARE_LOGGING_CATEGORY(lcNetwork)
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
Q_DECLARE_LOGGING_CATEGORY(lcUpdates)

// The program's one style on standard error: "brimlark: <message>" for warnings, the category
// in front of debug and info lines only. A QT_MESSAGE_PATTERN of the user's still wins.
void useBrimlarkMessageStyle();
