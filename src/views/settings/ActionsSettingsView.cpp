#include "views/settings/ActionsSettingsView.h"

#include "services/CustomActionManager.h"
#include "views/popup/PopupSymbols.h"
#include "views/settings/ActionRow.h"
#include "views/settings/SettingsParts.h"
#include "views/tray/BrimlarkIcon.h"
#include "views/widgets/DesktopStyle.h"
#include "views/widgets/Divider.h"
#include "views/widgets/MinimumSizeFollowsContent.h"
#include "views/widgets/ProminentButton.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

ActionsSettingsView::ActionsSettingsView(CustomActionManager &actionManager,
                                         ActionEditorView::Services editor,
                                         std::function<void()> onDismiss, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_actionManager(actionManager)
    , m_editorServices(editor)
    , m_onDismiss(std::move(onDismiss))
{
    setObjectName(QStringLiteral("ActionsSettingsView"));
    setWindowTitle(tr("Actions"));
    setWindowIcon(BrimlarkIcon::applicationIcon());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_body = new QStackedWidget(this);
    m_emptyState = buildEmptyState();
    m_body->addWidget(m_emptyState);
    m_scroll = new QScrollArea(m_body);
    QScrollArea *scroll = m_scroll;
    scroll->setObjectName(QStringLiteral("actionList"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes through the rows' buttons, which the area scrolls into view; not to the area.
    scroll->setFocusPolicy(Qt::NoFocus);
    m_listPage = new QWidget(scroll);
    m_listLayout = new QVBoxLayout(m_listPage);
    m_listLayout->setContentsMargins(16, 16, 16, 16);
    m_listLayout->setSpacing(8);
    m_listLayout->addStretch();
    scroll->setWidget(m_listPage);
    m_body->addWidget(scroll);
    layout->addWidget(m_body, 1);

    layout->addWidget(new Divider(this));
    m_footer = buildFooter();
    layout->addWidget(m_footer);
    resize(defaultSize);
    new MinimumSizeFollowsContent(*this, minimumWidth);

    connect(&m_actionManager, &CustomActionManager::actionsChanged, this,
            &ActionsSettingsView::rebuildList);
    rebuildList();
}

QWidget *ActionsSettingsView::buildEmptyState()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("emptyState"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(12);
    layout->addStretch();
    const QColor secondary = DesktopStyle::secondaryText(palette());
    auto *symbol = new QLabel(page);
    symbol->setPixmap(
        popupSymbolIcon(QStringLiteral("keyboard.badge.ellipsis"), 32, secondary).pixmap(32, 32));
    symbol->setAlignment(Qt::AlignCenter);
    layout->addWidget(symbol);
    const auto secondaryLabel = [&](const QString &text, qreal size, QFont::Weight weight) {
        auto *label = new QLabel(text, page);
        label->setFont(DesktopStyle::systemFont(size, weight));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        QPalette labelPalette = label->palette();
        labelPalette.setColor(QPalette::WindowText, secondary);
        label->setPalette(labelPalette);
        layout->addWidget(label);
    };
    secondaryLabel(tr("No Actions"), 13, QFont::DemiBold);
    secondaryLabel(tr("Create actions with your own hotkeys and prompts."), 11, QFont::Normal);
    m_restoreInEmptyState = SettingsParts::smallButton(tr("Restore De&fault Actions"), page);
    m_restoreInEmptyState->setObjectName(QStringLiteral("restoreDefaultActionsButton"));
    layout->addWidget(m_restoreInEmptyState, 0, Qt::AlignHCenter);
    layout->addStretch();
    connect(m_restoreInEmptyState, &QPushButton::clicked, this,
            [this] { m_actionManager.restoreDefaultActions(); });
    return page;
}

QWidget *ActionsSettingsView::buildFooter()
{
    auto *footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("footer"));
    auto *layout = new QHBoxLayout(footer);
    layout->setContentsMargins(16, 12, 16, 12);
    auto *add = SettingsParts::smallButton(tr("&Add Action"), footer);
    add->setObjectName(QStringLiteral("addActionButton"));
    add->setIcon(popupSymbolIcon(QStringLiteral("plus"), 12, DesktopStyle::primaryText(palette())));
    layout->addWidget(add);
    m_restoreInFooter = SettingsParts::smallButton(tr("&Restore Defaults"), footer);
    m_restoreInFooter->setObjectName(QStringLiteral("restoreDefaultsButton"));
    layout->addWidget(m_restoreInFooter);
    m_serviceButton = SettingsParts::smallButton(tr("Ser&vice..."), footer);
    m_serviceButton->setObjectName(QStringLiteral("serviceButton"));
    m_serviceButton->setToolTip(tr("The server and model the actions use"));
    m_serviceButton->hide();
    layout->addWidget(m_serviceButton);
    layout->addStretch();
    auto *done = new ProminentButton(tr("&Done"), footer);
    done->setObjectName(QStringLiteral("doneButton"));
    done->setAutoDefault(true);
    layout->addWidget(done);

    connect(add, &QPushButton::clicked, this, &ActionsSettingsView::addNewAction);
    connect(m_restoreInFooter, &QPushButton::clicked, this,
            [this] { m_actionManager.restoreDefaultActions(); });
    connect(m_serviceButton, &QPushButton::clicked, this,
            &ActionsSettingsView::openServiceSettings);
    connect(done, &QPushButton::clicked, this, [this] { m_onDismiss(); });
    return footer;
}

void ActionsSettingsView::setServiceSettings(std::optional<ServiceSettingsView::Services> services)
{
    m_serviceSettings.reset();
    if (services)
        m_serviceSettings.emplace(*services);
    m_serviceButton->setVisible(m_serviceSettings.has_value());
}

void ActionsSettingsView::rebuildList()
{
    for (ActionRow *row : rows()) {
        row->hide();
        // Later: the row may be the one whose confirmation is answering right now.
        row->deleteLater();
        row->setParent(nullptr);
    }
    const QList<CustomAction> actions = m_actionManager.actions();
    for (qsizetype index = 0; index < actions.size(); ++index) {
        const CustomAction action = actions[index];
        auto *row = new ActionRow(
            action, [this, action] { editAction(action); },
            [this, action] { m_actionManager.deleteAction(action); }, m_listPage);
        m_listLayout->insertWidget(int(index), row);
    }
    // The rows scroll up and down only: the window is as wide as the widest row needs.
    m_scroll->setMinimumWidth(m_listPage->minimumSizeHint().width()
                              + m_scroll->verticalScrollBar()->sizeHint().width());
    // New rows come last in the focus chain: Tab reaches the list before the footer below it.
    if (!actions.isEmpty())
        setTabOrder(rows().last(), m_footer);
    const bool missing = m_actionManager.hasMissingDefaultActions();
    m_restoreInEmptyState->setVisible(missing);
    m_restoreInFooter->setVisible(missing);
    updateBody();
}

QList<ActionRow *> ActionsSettingsView::rows() const
{
    return m_listPage->findChildren<ActionRow *>(Qt::FindDirectChildrenOnly);
}

void ActionsSettingsView::updateBody()
{
    const bool empty = m_actionManager.actions().isEmpty() && !m_isAddingNew;
    m_body->setCurrentIndex(empty ? 0 : 1);
}

bool ActionsSettingsView::showsEmptyState() const
{
    return m_body->currentWidget() == m_emptyState;
}

ActionEditorView *ActionsSettingsView::editor() const
{
    return qobject_cast<ActionEditorView *>(m_dialog.data());
}

ServiceSettingsView *ActionsSettingsView::serviceSettings() const
{
    return qobject_cast<ServiceSettingsView *>(m_dialog.data());
}

void ActionsSettingsView::openServiceSettings()
{
    if (m_dialog || !m_serviceSettings)
        return;
    auto *view = new ServiceSettingsView(*m_serviceSettings, this);
    view->onClose = [this] { closeDialog(); };
    presentDialog(view);
}

void ActionsSettingsView::presentDialog(QDialog *dialog)
{
    m_dialog = dialog;
    // Over this window, which waits meanwhile; centred on it when first shown.
    dialog->setWindowModality(Qt::WindowModal);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void ActionsSettingsView::editAction(const CustomAction &action)
{
    if (m_dialog)
        return;
    openEditor(action);
}

void ActionsSettingsView::addNewAction()
{
    if (m_dialog)
        return;
    m_isAddingNew = true;
    updateBody();
    openEditor(std::nullopt);
}

void ActionsSettingsView::openEditor(std::optional<CustomAction> action)
{
    auto *editor = new ActionEditorView(action, m_editorServices, this);
    const bool isNew = !action;
    editor->onSave = [this, isNew](const CustomAction &saved) {
        if (isNew)
            m_actionManager.addAction(saved);
        else
            m_actionManager.updateAction(saved);
        closeDialog();
    };
    editor->onCancel = [this] { closeDialog(); };
    presentDialog(editor);
}

void ActionsSettingsView::closeDialog()
{
    m_isAddingNew = false;
    if (QDialog *dialog = m_dialog) {
        m_dialog.clear();
        // Hidden now, so the recorder stops at once; deleted once its callbacks have returned.
        dialog->hide();
        dialog->deleteLater();
    }
    updateBody();
}

void ActionsSettingsView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_onDismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ActionsSettingsView::closeEvent(QCloseEvent *event)
{
    // The window manager's close is one more way to be done.
    event->accept();
    m_onDismiss();
}
