#include "app/CommandLine.h"
#include "app/ActionLookup.h"
#include "app/InstanceRequest.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using Kind = InstanceRequest::Kind;

CommandLine parse(QStringList arguments)
{
    arguments.prepend(QStringLiteral("brimlark"));
    return CommandLine::parse(arguments);
}

TEST(CommandLineTest, RequestsAndUsageErrors)
{
    struct Case
    {
        QStringList arguments;
        std::optional<int> exitStatus;
        InstanceRequest request;
        bool hasExplicitRequest;
    };
    const QList<Case> cases {
        { {}, std::nullopt, { Kind::showMenu, {} }, false },
        { { "--show-menu" }, std::nullopt, { Kind::showMenu, {} }, true },
        { { "--quit" }, std::nullopt, { Kind::quit, {} }, true },
        { { "--action", "Explain Selected Text" },
          std::nullopt,
          { Kind::runAction, "Explain Selected Text" },
          true },
        { { "--action=00000000-0000-0000-0000-000000000003" },
          std::nullopt,
          { Kind::runAction, "00000000-0000-0000-0000-000000000003" },
          true },
        { { "--action" }, 1, {}, false },
        { { "--action", "  " }, 1, {}, false },
        { { "--action", "a", "--action", "b" }, 1, {}, false },
        { { "--quit", "--show-menu" }, 1, {}, false },
        { { "--frobnicate" }, 1, {}, false },
        { { "stray" }, 1, {}, false },
    };
    for (const Case &c : cases) {
        const CommandLine commandLine = parse(c.arguments);
        const QString name = c.arguments.join(QLatin1Char(' '));
        EXPECT_EQ(commandLine.exitStatus, c.exitStatus) << qPrintable(name);
        if (c.exitStatus) {
            EXPECT_TRUE(commandLine.standardError.startsWith("brimlark: ")) << qPrintable(name);
            EXPECT_EQ(commandLine.standardError.count(QLatin1Char('\n')), 2) << qPrintable(name);
            continue;
        }
        EXPECT_EQ(commandLine.request, c.request) << qPrintable(name);
        EXPECT_EQ(commandLine.hasExplicitRequest, c.hasExplicitRequest) << qPrintable(name);
    }
}

TEST(CommandLineTest, HelpNamesEveryOptionTheSettingsFileAndTheManualPage)
{
    const CommandLine help = parse({ QStringLiteral("--help") });
    EXPECT_EQ(help.exitStatus, 0);
    for (const char *text : { "--help", "--version", "--action <NAME|ID>", "--show-menu", "--quit",
                              "brimlark(1)", "man brimlark" })
        EXPECT_TRUE(help.standardOutput.contains(QLatin1String(text))) << text;
    // The file of this environment (a test's own XDG_CONFIG_HOME), not a generic name.
    EXPECT_TRUE(help.standardOutput.contains(qEnvironmentVariable("XDG_CONFIG_HOME")
                                             + QStringLiteral("/brimlark/brimlark.conf")))
        << qPrintable(help.standardOutput);
    EXPECT_TRUE(help.standardOutput.endsWith(QLatin1Char('\n')));
}

TEST(CommandLineTest, VersionNamesTheBuildAndTheQtItRunsWith)
{
    QCoreApplication::setApplicationVersion(QStringLiteral(BRIMLARK_VERSION));
    const CommandLine version = parse({ QStringLiteral("--version") });
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_EQ(version.standardOutput,
              QStringLiteral("Brimlark " BRIMLARK_VERSION " (Qt %1)\n").arg(qVersion()));
}

TEST(CommandLineTest, RequestsAndRepliesSurviveTheSocketAndBadLinesAreRefused)
{
    for (const InstanceRequest &request :
         { InstanceRequest { Kind::showMenu, {} }, InstanceRequest { Kind::quit, {} },
           InstanceRequest { Kind::runAction, QStringLiteral("Übersetzen \"quoted\"\n") } }) {
        const QByteArray line = request.toLine();
        ASSERT_TRUE(line.endsWith('\n'));
        EXPECT_EQ(line.count('\n'), 1) << "a name with a line break must not split the line";
        EXPECT_EQ(InstanceRequest::fromLine(line.chopped(1)), request);
    }
    for (const InstanceReply &reply :
         { InstanceReply {}, InstanceReply { false, QStringLiteral("No such action.") } })
        EXPECT_EQ(InstanceReply::fromLine(reply.toLine().trimmed()), reply);

    for (const QByteArray &bad :
         { QByteArray("not json"), QByteArray("[]"), QByteArray(R"({"request":"format"})"),
           QByteArray(R"({"request":"runAction"})"),
           QByteArray(R"({"request":"runAction","action":""})"),
           QByteArray(R"({"request":"runAction","action":")")
               + QByteArray(maximumInstanceLineBytes, 'a') + "\"}" })
        EXPECT_FALSE(InstanceRequest::fromLine(bad).has_value()) << bad.left(60).constData();
    EXPECT_FALSE(InstanceReply::fromLine(R"({"error":"x"})").has_value());
}

TEST(CommandLineTest, ActionsAreFoundByIdentifierThenExactNameThenNameInAnyCase)
{
    CustomAction upper = CustomAction::defaultTranslate;
    upper.id = QUuid::createUuid();
    upper.name = QStringLiteral("EXPLAIN SELECTED TEXT");
    const QList<CustomAction> actions { upper, CustomAction::defaultExplainText,
                                        CustomAction::defaultTranslate };

    EXPECT_EQ(actionMatching(actions, QStringLiteral("Explain Selected Text"))->id,
              CustomAction::explainTextID);
    EXPECT_EQ(actionMatching(actions, QStringLiteral("explain selected text"))->id, upper.id);
    EXPECT_EQ(actionMatching(actions, CustomAction::translateID.toString(QUuid::WithoutBraces))->id,
              CustomAction::translateID);
    EXPECT_EQ(actionMatching(actions, QStringLiteral("{00000000-0000-0000-0000-000000000003}"))->id,
              CustomAction::translateID);
    EXPECT_FALSE(actionMatching(actions, QStringLiteral("Summarize")).has_value());
    EXPECT_FALSE(actionMatching({}, QStringLiteral("Explain Selected Text")).has_value());
}

} // namespace
