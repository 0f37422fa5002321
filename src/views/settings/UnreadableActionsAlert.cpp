#include "views/settings/UnreadableActionsAlert.h"

#include "services/CustomActionManager.h"

#include <QCoreApplication>
#include <QMessageBox>

QMessageBox *showUnreadableActionsAlert(const CustomActionManager &actions,
                                        const QString &settingsFilePath)
{
    if (actions.loadProblem().isEmpty())
        return nullptr;
    const QString where = actions.hasKeptUnreadableList()
        ? QCoreApplication::translate(
              "UnreadableActionsAlert",
              "Your list is kept unchanged under the key %1 in that file. To get it "
              "back, correct it there, rename the key to %2 and start Brimlark "
              "again.")
              .arg(CustomActionManager::unreadableKey, CustomActionManager::userDefaultsKey)
        : QCoreApplication::translate(
              "UnreadableActionsAlert",
              "Your list stays unchanged under the key %1 in that file: correct it "
              "there and start Brimlark again. If you change the actions in "
              "Brimlark first, the unreadable list is kept under the key %2.")
              .arg(CustomActionManager::userDefaultsKey, CustomActionManager::unreadableKey);
    auto *alert = new QMessageBox(
        QMessageBox::Warning,
        QCoreApplication::translate("UnreadableActionsAlert", "Saved Actions Could Not Be Read"),
        QCoreApplication::translate("UnreadableActionsAlert",
                                    "Brimlark could not read the actions saved in %1: %2")
            .arg(settingsFilePath, actions.loadProblem()),
        QMessageBox::Ok);
    alert->setObjectName(QStringLiteral("unreadableActionsAlert"));
    alert->setTextFormat(Qt::PlainText);
    alert->setInformativeText(where);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setAttribute(Qt::WA_QuitOnClose, false);
    alert->show();
    return alert;
}
