#include "views/settings/ActionsSettingsView.h"

#include "services/CustomActionManager.h"
#include "views/popup/PopupSymbols.h"
#include "views/settings/ActionRow.h"
#include "views/settings/SettingsParts.h"
#include "views/settings/SheetWindow.h"
#include "views/widgets/DesktopStyle.h"
#include "views/widgets/Divider.h"
#include "views/widgets/ProminentButton.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

ActionsSettingsView::ActionsSettingsView(CustomActionManager &actionManager,
                                         ActionEditorView::Services editor,
                                         CardBackdrop::Kind backdrop,
                                         std::function<void()> onDismiss, QWidget *parent)
    : QWidget(parent)
    , m_actionManager(actionManager)
    , m_editorServices(editor)
    , m_backdrop(backdrop, cornerRadius)
    , m_onDismiss(std::move(onDismiss))
{
    setObjectName(QStringLiteral("ActionsSettingsView"));
    if (backdrop == CardBackdrop::Kind::composited)
        setAttribute(Qt::WA_TranslucentBackground);
    const QMargins margins(shadowMargin, shadowMargin, shadowMargin, shadowMargin);
    setFixedSize(contentSize.grownBy(margins));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(margins + QMargins(1, 1, 1, 1));
    layout->setSpacing(0);
    m_header = SettingsParts::header(
        QStringLiteral("Actions"), [this] { m_onDismiss(); }, this);
    layout->addWidget(m_header);
    layout->addWidget(new Divider(this));

    m_body = new QStackedWidget(this);
    m_emptyState = buildEmptyState();
    m_body->addWidget(m_emptyState);
    auto *scroll = new QScrollArea(m_body);
    scroll->setObjectName(QStringLiteral("actionList"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    m_listPage = new QWidget(scroll);
    m_listPage->setAutoFillBackground(false);
    m_listLayout = new QVBoxLayout(m_listPage);
    m_listLayout->setContentsMargins(16, 16, 16, 16);
    m_listLayout->setSpacing(8);
    m_listLayout->addStretch();
    scroll->setWidget(m_listPage);
    m_body->addWidget(scroll);
    layout->addWidget(m_body, 1);

    layout->addWidget(new Divider(this));
    layout->addWidget(buildFooter());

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
    secondaryLabel(QStringLiteral("No Actions"), 13, QFont::DemiBold);
    secondaryLabel(QStringLiteral("Create actions with your own hotkeys and prompts."), 11,
                   QFont::Normal);
    m_restoreInEmptyState =
        SettingsParts::smallButton(QStringLiteral("Restore Default Actions"), page);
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
    auto *add = SettingsParts::smallButton(QStringLiteral("Add Action"), footer);
    add->setObjectName(QStringLiteral("addActionButton"));
    add->setIcon(popupSymbolIcon(QStringLiteral("plus"), 12, DesktopStyle::primaryText(palette())));
    layout->addWidget(add);
    m_restoreInFooter = SettingsParts::smallButton(QStringLiteral("Restore Defaults"), footer);
    m_restoreInFooter->setObjectName(QStringLiteral("restoreDefaultsButton"));
    layout->addWidget(m_restoreInFooter);
    m_serviceButton = SettingsParts::smallButton(QStringLiteral("Service..."), footer);
    m_serviceButton->setObjectName(QStringLiteral("serviceButton"));
    m_serviceButton->setToolTip(QStringLiteral("The server and model the actions use"));
    m_serviceButton->hide();
    layout->addWidget(m_serviceButton);
    layout->addStretch();
    auto *done = new ProminentButton(QStringLiteral("Done"), footer);
    done->setObjectName(QStringLiteral("doneButton"));
    done->setAutoDefault(false);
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

QRect ActionsSettingsView::cardRect() const
{
    return rect().marginsRemoved(QMargins(shadowMargin, shadowMargin, shadowMargin, shadowMargin));
}

ActionEditorView *ActionsSettingsView::editor() const
{
    return m_sheet ? qobject_cast<ActionEditorView *>(m_sheet->content()) : nullptr;
}

ServiceSettingsView *ActionsSettingsView::serviceSettings() const
{
    return m_sheet ? qobject_cast<ServiceSettingsView *>(m_sheet->content()) : nullptr;
}

void ActionsSettingsView::openServiceSettings()
{
    if (m_sheet || !m_serviceSettings)
        return;
    auto *view = new ServiceSettingsView(*m_serviceSettings, m_backdrop.kind());
    view->onClose = [this] { closeEditor(); };
    presentSheet(view, ServiceSettingsView::cornerRadius, [this] { closeEditor(); });
}

SheetWindow *ActionsSettingsView::presentSheet(QWidget *content, qreal cornerRadius,
                                               std::function<void()> onClose)
{
    m_sheet = new SheetWindow(content, cornerRadius, m_backdrop.kind(), window());
    m_sheet->onClose = std::move(onClose);
    m_sheet->present(QRect(mapToGlobal(cardRect().topLeft()), cardRect().size()));
    return m_sheet;
}

void ActionsSettingsView::editAction(const CustomAction &action)
{
    if (m_sheet)
        return;
    openEditor(action);
}

void ActionsSettingsView::addNewAction()
{
    if (m_sheet)
        return;
    m_isAddingNew = true;
    updateBody();
    openEditor(std::nullopt);
}

void ActionsSettingsView::openEditor(std::optional<CustomAction> action)
{
    auto *editor = new ActionEditorView(action, m_editorServices, m_backdrop.kind());
    const bool isNew = !action;
    editor->onSave = [this, isNew](const CustomAction &saved) {
        if (isNew)
            m_actionManager.addAction(saved);
        else
            m_actionManager.updateAction(saved);
        closeEditor();
    };
    editor->onCancel = [this] { closeEditor(); };
    presentSheet(editor, ActionEditorView::cornerRadius, [this] { closeEditor(); });
}

void ActionsSettingsView::closeEditor()
{
    m_isAddingNew = false;
    if (m_sheet) {
        m_sheet->onClose = nullptr;
        // Hidden now, so the recorder stops at once; deleted once its callbacks have returned.
        m_sheet->hide();
        m_sheet->deleteLater();
        m_sheet.clear();
    }
    updateBody();
}

void ActionsSettingsView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_backdrop.paint(painter, *this, cardRect(), m_header->geometry().bottom() + 1);
}

void ActionsSettingsView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_onDismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}
