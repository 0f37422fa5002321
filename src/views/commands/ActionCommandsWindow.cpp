#include "views/commands/ActionCommandsWindow.h"

#include "platform/SystemClipboard.h"
#include "services/settings/PreferencesStore.h"
#include "views/commands/ActionCommands.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString hasShownKey = QStringLiteral("hasShownActionCommands");

} // namespace

ActionCommandsWindow::ActionCommandsWindow(const QList<CustomAction> &actions,
                                           const QString &program, const QString &currentDesktop,
                                           SystemClipboard &systemClipboard, Reason reason,
                                           QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setWindowTitle(tr("Keyboard Shortcuts for Brimlark"));
    setObjectName(QStringLiteral("ActionCommandsWindow"));
    auto *layout = new QVBoxLayout(this);

    const QString situation = reason == Reason::noDesktopHotkeys
        ? tr("This desktop does not let programs have hotkeys of their own. Give each "
             "action its keys in the desktop's shortcut settings, with the command "
             "beside it.")
        : tr("The desktop did not bind all of Brimlark's hotkeys. Give the actions "
             "whose hotkeys do nothing their keys in the desktop's shortcut settings, "
             "with the command beside each.");
    auto *explanation = new QLabel(situation + QLatin1Char(' ')
                                   + ActionCommands::bindingInstructions(currentDesktop));
    explanation->setWordWrap(true);
    layout->addWidget(explanation);

    auto *grid = new QGridLayout;
    int row = 0;
    for (const CustomAction &action : actions) {
        // The action's own combination, as the keys to suggest.
        auto *name = new QLabel(QStringLiteral("<b>%1</b><br>%2")
                                    .arg(action.displayName().toHtmlEscaped(),
                                         action.hotkey.linuxDisplayString().toHtmlEscaped()));
        name->setTextFormat(Qt::RichText);
        grid->addWidget(name, row, 0);
        auto *command = new QLineEdit(ActionCommands::commandFor(action, actions, program));
        command->setReadOnly(true);
        command->setObjectName(QStringLiteral("commandField"));
        command->setMinimumWidth(command->fontMetrics().horizontalAdvance(command->text()) + 16);
        grid->addWidget(command, row, 1);
        auto *copy = new QPushButton(tr("Copy"));
        connect(copy, &QPushButton::clicked, command, [command, &systemClipboard] {
            const SystemClipboard::Representation utf8 { command->text().toUtf8(), {}, 8 };
            systemClipboard.writeContents({ { QStringLiteral("text/plain;charset=utf-8"), utf8 },
                                            { QStringLiteral("UTF8_STRING"), utf8 } },
                                          [] {});
            command->selectAll();
        });
        grid->addWidget(copy, row, 2);
        ++row;
    }
    layout->addLayout(grid);
    layout->addStretch();

    auto *close = new QPushButton(tr("Close"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(close, 0, Qt::AlignRight);
}

ActionCommandsWindow *ActionCommandsWindow::presentOnce(PreferencesStore &preferences,
                                                        const QList<CustomAction> &actions,
                                                        SystemClipboard &systemClipboard,
                                                        Reason reason)
{
    if (preferences.boolValue(hasShownKey))
        return nullptr;
    preferences.setBoolValue(hasShownKey, true);
    auto *window = new ActionCommandsWindow(actions, ActionCommands::programReference(),
                                            qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
                                            systemClipboard, reason);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
