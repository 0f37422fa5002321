#include "views/settings/ActionRow.h"

#include "views/popup/PopupSymbols.h"
#include "views/settings/SettingsParts.h"
#include "views/widgets/DesktopStyle.h"
#include "views/widgets/RoundedBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel *secondaryLabel(const QString &text, qreal size, QFont::Weight weight, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(DesktopStyle::systemFont(size, weight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, DesktopStyle::secondaryText(palette));
    label->setPalette(palette);
    return label;
}

// A small label on a rounded box; in the window colour, as the row has the control colour.
QWidget *badge(QLabel *label, qreal radius, QMargins padding, QWidget *parent)
{
    auto *box = new RoundedBox(
        radius, [](const QPalette &palette) { return palette.color(QPalette::Window); }, parent);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(padding);
    label->setParent(box);
    layout->addWidget(label);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return box;
}

QString symbolName(CustomAction::InputType inputType)
{
    return inputType == CustomAction::InputType::textSelection
        ? QStringLiteral("text.cursor")
        : QStringLiteral("camera.viewfinder");
}

} // namespace

ActionRow::ActionRow(const CustomAction &action, std::function<void()> onEdit,
                     std::function<void()> onDelete, QWidget *parent)
    : QWidget(parent)
    , m_action(action)
    , m_onEdit(std::move(onEdit))
    , m_onDelete(std::move(onDelete))
{
    setObjectName(QStringLiteral("ActionRow"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *firstLine = new QHBoxLayout;
    firstLine->setSpacing(6);
    auto *name = new QLabel(action.displayName(), this);
    name->setObjectName(QStringLiteral("name"));
    name->setTextFormat(Qt::PlainText);
    name->setFont(DesktopStyle::systemFont(13, QFont::Medium));
    firstLine->addWidget(name);
    if (action.isDefault) {
        auto *defaultBadge = badge(secondaryLabel(tr("Default"), 9, QFont::Medium, this), 3,
                                   QMargins(5, 2, 5, 2), this);
        defaultBadge->setObjectName(QStringLiteral("defaultBadge"));
        firstLine->addWidget(defaultBadge);
    }
    firstLine->addStretch();
    texts->addLayout(firstLine);

    auto *secondLine = new QHBoxLayout;
    secondLine->setSpacing(4);
    auto *kindIcon = new QLabel(this);
    kindIcon->setPixmap(
        popupSymbolIcon(symbolName(action.inputType), 10, DesktopStyle::secondaryText(palette()))
            .pixmap(10, 10));
    secondLine->addWidget(kindIcon);
    auto *kind =
        secondaryLabel(CustomAction::displayName(action.inputType), 11, QFont::Normal, this);
    kind->setObjectName(QStringLiteral("inputKind"));
    secondLine->addWidget(kind);
    secondLine->addStretch();
    texts->addLayout(secondLine);
    layout->addLayout(texts, 1);

    auto *hotkeyText = secondaryLabel(action.hotkey.linuxDisplayString(), 12, QFont::Medium, this);
    hotkeyText->setObjectName(QStringLiteral("hotkey"));
    layout->addWidget(badge(hotkeyText, 4, QMargins(8, 4, 8, 4), this));

    // Every row's buttons have the same access keys: Alt+E and Alt+L go from row to row.
    auto *edit = SettingsParts::smallButton(tr("&Edit"), this);
    edit->setObjectName(QStringLiteral("editButton"));
    // A screen reader hears which row's button it is on, not "Edit" once per row.
    edit->setAccessibleName(
        tr("Edit %1", "The Edit button of an action's row").arg(action.displayName()));
    edit->setFont(DesktopStyle::systemFont(11));
    edit->setIcon(
        popupSymbolIcon(QStringLiteral("pencil"), 11, DesktopStyle::primaryText(palette())));
    layout->addWidget(edit);
    connect(edit, &QPushButton::clicked, this, [this] {
        if (m_onEdit)
            m_onEdit();
    });

    auto *trash = new QToolButton(this);
    trash->setObjectName(QStringLiteral("deleteButton"));
    trash->setAccessibleName(
        tr("Delete %1", "The Delete button of an action's row").arg(action.displayName()));
    trash->setIcon(popupSymbolIcon(QStringLiteral("trash"), 12, QColor(0xd7, 0x3a, 0x31)));
    trash->setIconSize(QSize(12, 12));
    // The text is not shown, but gives the access key.
    trash->setText(tr("De&lete"));
    trash->setToolButtonStyle(Qt::ToolButtonIconOnly);
    trash->setToolTip(tr("Delete (Alt+L)", "Names the access key of the Delete button"));
    trash->setAutoRaise(true);
    layout->addWidget(trash);
    connect(trash, &QToolButton::clicked, this, &ActionRow::showDeleteConfirmation);
}

QString ActionRow::deleteConfirmationMessage(const QString &actionName)
{
    return tr("Are you sure you want to delete \"%1\"? This action cannot be undone.")
        .arg(actionName);
}

void ActionRow::showDeleteConfirmation()
{
    if (m_deleteConfirmation)
        return;
    auto *alert = new QMessageBox(QMessageBox::Warning, tr("Delete Action"),
                                  deleteConfirmationMessage(m_action.displayName()),
                                  QMessageBox::NoButton, window());
    alert->setObjectName(QStringLiteral("deleteConfirmation"));
    alert->setTextFormat(Qt::PlainText);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    QPushButton *cancel = alert->addButton(tr("&Cancel"), QMessageBox::RejectRole);
    QPushButton *remove = alert->addButton(tr("&Delete"), QMessageBox::DestructiveRole);
    remove->setObjectName(QStringLiteral("confirmDeleteButton"));
    cancel->setObjectName(QStringLiteral("cancelDeleteButton"));
    alert->setDefaultButton(cancel);
    alert->setEscapeButton(cancel);
    m_deleteConfirmation = alert;
    // Asynchronous, so the row's window keeps running; the row may be gone when it answers.
    const QPointer<ActionRow> self(this);
    connect(alert, &QMessageBox::buttonClicked, alert, [self, remove](QAbstractButton *button) {
        if (self && button == remove && self->m_onDelete)
            self->m_onDelete();
    });
    alert->open();
}

void ActionRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(shape, DesktopStyle::textBackground(palette()));
}
