#pragma once

#include "models/CustomAction.h"
#include "views/settings/ActionEditorView.h"
#include "views/settings/ServiceSettingsView.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class ActionRow;
class CustomActionManager;
class QDialog;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

// The actions window: the list of actions (or an empty state) and a footer with "Add Action",
// "Restore Defaults" while a default is missing, "Service..." and "Done". An ordinary framed,
// resizable window; "Done", Escape and the window manager's close call `onDismiss`. Every change
// goes through the store, and the list follows the store's changes. Editing and adding open the
// editor as a dialog over the window.
class ActionsSettingsView : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize defaultSize { 460, 480 };
    static constexpr int minimumWidth = 420;

    ActionsSettingsView(CustomActionManager &actionManager, ActionEditorView::Services editor,
                        std::function<void()> onDismiss, QWidget *parent = nullptr);

    // What "Service..." changes; without it the button is not shown.
    void setServiceSettings(std::optional<ServiceSettingsView::Services> services);

    // The editor while one is open.
    ActionEditorView *editor() const;
    ServiceSettingsView *serviceSettings() const;
    QList<ActionRow *> rows() const;
    bool showsEmptyState() const;

    void editAction(const CustomAction &action);
    void addNewAction();
    void openServiceSettings();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildEmptyState();
    QWidget *buildFooter();
    void rebuildList();
    void updateBody();
    void openEditor(std::optional<CustomAction> action);
    void closeDialog();
    void presentDialog(QDialog *dialog);

    CustomActionManager &m_actionManager;
    ActionEditorView::Services m_editorServices;
    std::function<void()> m_onDismiss;
    std::optional<ServiceSettingsView::Services> m_serviceSettings;
    bool m_isAddingNew = false;
    // The editor or the service form, whichever is open; one at a time.
    QPointer<QDialog> m_dialog;

    QStackedWidget *m_body = nullptr;
    QWidget *m_emptyState = nullptr;
    QWidget *m_listPage = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    QWidget *m_footer = nullptr;
    QPushButton *m_restoreInEmptyState = nullptr;
    QPushButton *m_restoreInFooter = nullptr;
    QPushButton *m_serviceButton = nullptr;
};
