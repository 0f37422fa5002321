#pragma once

#include <QString>

class CustomActionManager;
class QMessageBox;

// Tells the user, once at start, that the saved actions could not be read: what is wrong, in
// which file, and where the unreadable list is kept. Shown without blocking; deletes itself
// when closed. Returns null when the list was read.
QMessageBox *showUnreadableActionsAlert(const CustomActionManager &actions,
                                        const QString &settingsFilePath);
