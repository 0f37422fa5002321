#pragma once

#include "models/CustomAction.h"
#include "views/settings/ActionEditorView.h"
#include "views/settings/ServiceSettingsView.h"
#include "views/widgets/CardBackdrop.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class ActionRow;
class CustomActionManager;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class SheetWindow;

// The content of the actions window: header, the list of actions (or an empty state), and a
// footer with "Add Action", "Restore Defaults" while a default is missing, "Service..." and
// "Done". Every change goes through the store, and the list follows the store's changes.
// Editing and adding open the editor as a sheet over the window.
class ActionsSettingsView : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize contentSize { 460, 480 };
    static constexpr int shadowMargin = 10;
    static constexpr qreal cornerRadius = 12;

    ActionsSettingsView(CustomActionManager &actionManager, ActionEditorView::Services editor,
                        CardBackdrop::Kind backdrop, std::function<void()> onDismiss,
                        QWidget *parent = nullptr);

    // What "Service..." changes; without it the button is not shown.
    void setServiceSettings(std::optional<ServiceSettingsView::Services> services);

    // The editor sheet while one is open.
    ActionEditorView *editor() const;
    ServiceSettingsView *serviceSettings() const;
    QList<ActionRow *> rows() const;
    bool showsEmptyState() const;
    QRect cardRect() const;

    void editAction(const CustomAction &action);
    void addNewAction();
    void openServiceSettings();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildEmptyState();
    QWidget *buildFooter();
    void rebuildList();
    void updateBody();
    void openEditor(std::optional<CustomAction> action);
    void closeEditor();
    SheetWindow *presentSheet(QWidget *content, qreal cornerRadius, std::function<void()> onClose);

    CustomActionManager &m_actionManager;
    ActionEditorView::Services m_editorServices;
    CardBackdrop m_backdrop;
    std::function<void()> m_onDismiss;
    std::optional<ServiceSettingsView::Services> m_serviceSettings;
    bool m_isAddingNew = false;
    QPointer<SheetWindow> m_sheet;

    QWidget *m_header = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_emptyState = nullptr;
    QWidget *m_listPage = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    QPushButton *m_restoreInEmptyState = nullptr;
    QPushButton *m_restoreInFooter = nullptr;
    QPushButton *m_serviceButton = nullptr;
};
