#pragma once

#include "models/CustomAction.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QMessageBox;

// One action in the actions list: its name (with a "Default" badge for an unedited default),
// its input kind, its hotkey, "Edit", and a trash button that asks before `onDelete`.
class ActionRow : public QWidget
{
    Q_OBJECT
public:
    ActionRow(const CustomAction &action, std::function<void()> onEdit,
              std::function<void()> onDelete, QWidget *parent = nullptr);

    const CustomAction &action() const { return m_action; }
    // The delete confirmation while it is shown.
    QMessageBox *deleteConfirmation() const { return m_deleteConfirmation; }
    void showDeleteConfirmation();

    static QString deleteConfirmationMessage(const QString &actionName);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CustomAction m_action;
    std::function<void()> m_onEdit;
    std::function<void()> m_onDelete;
    QPointer<QMessageBox> m_deleteConfirmation;
};
