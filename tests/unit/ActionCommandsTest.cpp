#include "views/commands/ActionCommands.h"
#include "views/commands/ActionCommandsWindow.h"

#include "platform/null/NullPlatformServices.h"
#include "support/InMemoryPreferencesStore.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

CustomAction actionNamed(const QString &name)
{
    CustomAction action = CustomAction::defaultActions().first();
    action.id = QUuid::createUuid();
    action.name = name;
    return action;
}

TEST(ActionCommandsTest, CommandsSurviveTheShellAndNameEachActionUniquely)
{
    const CustomAction plain = actionNamed(QStringLiteral("Explain Selected Text"));
    const CustomAction quoted = actionNamed(QStringLiteral("Don't $(panic) `now`"));
    const CustomAction twin = actionNamed(QStringLiteral("explain selected TEXT"));
    const CustomAction blank = actionNamed(QStringLiteral("  "));
    const QString program = QStringLiteral("/opt/my apps/brimlark");

    // A name another action shares (ignoring case, as --action matches) or a blank one would
    // run the wrong action: the identifier stands in.
    const struct
    {
        CustomAction action;
        QList<CustomAction> actions;
        QString expected;
    } cases[] = {
        { plain,
          { plain, quoted },
          QStringLiteral("'/opt/my apps/brimlark' --action 'Explain Selected Text'") },
        { quoted,
          { plain, quoted },
          QStringLiteral("'/opt/my apps/brimlark' --action 'Don'\\''t $(panic) `now`'") },
        { plain,
          { plain, twin },
          QStringLiteral("'/opt/my apps/brimlark' --action '%1'")
              .arg(plain.id.toString(QUuid::WithoutBraces)) },
        { blank,
          { blank },
          QStringLiteral("'/opt/my apps/brimlark' --action '%1'")
              .arg(blank.id.toString(QUuid::WithoutBraces)) },
    };
    for (const auto &[action, actions, expected] : cases)
        EXPECT_EQ(ActionCommands::commandFor(action, actions, program), expected);
}

TEST(ActionCommandsTest, InstructionsFollowTheDesktop)
{
    const struct
    {
        const char *desktop;
        const char *mentions;
    } cases[] = {
        { "KDE", "System Settings" },         { "ubuntu:GNOME", "Custom Shortcuts" },
        { "sway", "~/.config/sway/config" },  { "Hyprland", "hyprland.conf" },
        { "", "keyboard shortcut settings" },
    };
    for (const auto &[desktop, mentions] : cases) {
        EXPECT_TRUE(ActionCommands::bindingInstructions(QString::fromLatin1(desktop))
                        .contains(QLatin1String(mentions)))
            << desktop;
    }
}

TEST(ActionCommandsTest, WindowShowsOnceWithACommandAndCopyButtonPerAction)
{
    InMemoryPreferencesStore preferences;
    const std::unique_ptr<PlatformServices> platform = createNullPlatformServices();
    const QList<CustomAction> actions = CustomAction::defaultActions();
    std::unique_ptr<ActionCommandsWindow> window(
        ActionCommandsWindow::presentOnce(preferences, actions, platform->systemClipboard(),
                                          ActionCommandsWindow::Reason::noDesktopHotkeys));
    ASSERT_NE(window, nullptr);
    const QList<QLineEdit *> fields =
        window->findChildren<QLineEdit *>(QStringLiteral("commandField"));
    ASSERT_EQ(fields.size(), actions.size());
    EXPECT_TRUE(fields.first()->text().endsWith(
        QStringLiteral(" --action '%1'").arg(actions.first().name)));
    int copyButtons = 0;
    for (const QPushButton *button : window->findChildren<QPushButton *>())
        copyButtons += button->text() == QLatin1String("Copy");
    EXPECT_EQ(copyButtons, actions.size());

    EXPECT_EQ(ActionCommandsWindow::presentOnce(preferences, actions, platform->systemClipboard(),
                                                ActionCommandsWindow::Reason::noDesktopHotkeys),
              nullptr);
}

} // namespace
