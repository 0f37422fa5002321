// What the program binary writes to standard error at start: its warnings in one style, debug
// lines only for the categories QT_LOGGING_RULES turns on, and the user's own pattern first.
#include "X11TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

const QStringList expectedWarnings {
    QStringLiteral("Failed to load custom actions: the stored data is not valid JSON"),
    QStringLiteral("Hotkey ⌥⇧T (Alt+Shift+T) is already taken by another application"),
    QStringLiteral("The setting updateFeedURL is not usable: it must be an https:// address "
                   "without a user name."),
};

class DiagnosticsX11Test : public testing::Test
{
protected:
    void SetUp() override
    {
        // Another program holds Alt+Shift+T, the default translate action's hotkey.
        m_holder = std::make_unique<X11Test::FrontApp>(
            QStringList { QStringLiteral("--grab-hotkey"), QStringLiteral("17:655360") });
        ASSERT_TRUE(m_holder->isReady());
    }

    // The lines of standard error of one start with these variables, up to the line about the
    // taken hotkey (its grabs come last at start) and the end that SIGTERM brings.
    static QStringList errorLinesOfAStart(const QMap<QString, QString> &variables)
    {
        // Three subsystems with something to say at start; each start moves the unreadable
        // actions aside, so each gets them anew.
        QDir().mkpath(QFileInfo(X11Test::settingsFilePath()).absolutePath());
        QFile settings(X11Test::settingsFilePath());
        if (!settings.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return { QStringLiteral("cannot write the settings") };
        settings.write("customActions = {not json\nupdateFeedURL = http://example.org/feed\n");
        settings.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_LOGGING_RULES"));
        environment.remove(QStringLiteral("QT_MESSAGE_PATTERN"));
        for (auto each = variables.cbegin(); each != variables.cend(); ++each)
            environment.insert(each.key(), each.value());
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(BRIMLARK_PROGRAM), {});
        if (!program.waitForStarted())
            return { QStringLiteral("the program did not start") };
        QByteArray errors;
        X11Test::waitUntil(
            [&] {
                errors += program.readAllStandardError();
                return errors.contains("already taken");
            },
            10000);
        program.terminate();
        if (!program.waitForFinished(5000))
            program.kill();
        errors += program.readAllStandardError();
        return QString::fromUtf8(errors).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    std::unique_ptr<X11Test::FrontApp> m_holder;
};

QStringList linesStartingWith(const QStringList &lines, const QString &prefix)
{
    QStringList found;
    for (const QString &line : lines) {
        if (line.startsWith(prefix))
            found << line;
    }
    return found;
}

TEST_F(DiagnosticsX11Test, WarningsReadTheSameWayAndDebugLinesNeedTheirRule)
{
    const QStringList quiet = errorLinesOfAStart({});
    for (const QString &warning : expectedWarnings)
        EXPECT_TRUE(quiet.contains(QStringLiteral("brimlark: ") + warning)) << qPrintable(warning);
    EXPECT_EQ(linesStartingWith(quiet, QStringLiteral("brimlark: ")), quiet)
        << "every line in the one style, Qt's own included";

    const QStringList chatty = errorLinesOfAStart(
        { { QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("brimlark.hotkeys.debug=true") } });
    const QStringList debugLines = linesStartingWith(chatty, QStringLiteral("brimlark.hotkeys: "));
    ASSERT_FALSE(debugLines.isEmpty()) << qPrintable(chatty.join('\n'));
    EXPECT_TRUE(debugLines.first().contains(QLatin1String("(Alt+Shift+E)")))
        << qPrintable(debugLines.first());
    // The rule turns on that category alone; the warnings read as before.
    const QStringList warnings = linesStartingWith(chatty, QStringLiteral("brimlark: "));
    for (const QString &warning : expectedWarnings)
        EXPECT_TRUE(warnings.contains(QStringLiteral("brimlark: ") + warning));
    EXPECT_EQ(warnings.size() + debugLines.size(), chatty.size()) << qPrintable(chatty.join('\n'));
}

TEST_F(DiagnosticsX11Test, ThePatternOfTheUserWins)
{
    const QStringList lines = errorLinesOfAStart(
        { { QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{category}|%{message}") } });
    EXPECT_TRUE(lines.contains(QStringLiteral("brimlark.actions|") + expectedWarnings[0]))
        << qPrintable(lines.join('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("brimlark.hotkeys|") + expectedWarnings[1]));
    EXPECT_TRUE(lines.contains(QStringLiteral("brimlark.updates|") + expectedWarnings[2]));
}

} // namespace
