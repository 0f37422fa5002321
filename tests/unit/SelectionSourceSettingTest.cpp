#include "services/SelectionSourceSetting.h"
#include "services/settings/SettingsFile.h"
#include "support/LoggedMessages.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Source = SelectionSourceSetting::Source;

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

TEST(SelectionSourceSettingTest, TheStoredValueChoosesAndAnUnknownOneIsNamedAndKept)
{
    struct Case
    {
        const char *line; // nullptr: no such line
        Source expected;
        bool isWarned;
    };
    const Case cases[] = {
        { nullptr, Source::copy, false },
        { "selectionSource =", Source::copy, false },
        { "selectionSource = copy", Source::copy, false },
        { "selectionSource = primary", Source::primary, false },
        { "selectionSource =  Primary ", Source::primary, false },
        { "selectionSource = clipboard", Source::copy, true },
        { "selectionSource = primary selection", Source::copy, true },
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.line ? testCase.line : "no line");
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("brimlark.conf"));
        const QByteArray contents = QByteArray("# mine\nmodel = local\n")
            + (testCase.line ? QByteArray(testCase.line) + '\n' : QByteArray());
        ASSERT_TRUE(writeFile(path, contents));
        SettingsFile settings(path);
        const LoggedMessages logged;
        const SelectionSourceSetting setting(settings);

        EXPECT_EQ(setting.source(), testCase.expected);
        const QStringList warnings = logged.texts("brimlark.settings");
        if (testCase.isWarned) {
            ASSERT_EQ(warnings.size(), 1);
            const QString value = QString::fromUtf8(testCase.line).section(QLatin1Char('='), 1);
            EXPECT_TRUE(warnings.first().contains(QStringLiteral("selectionSource")));
            EXPECT_TRUE(warnings.first().contains(QLatin1Char('"') + value.trimmed() + '"'))
                << qPrintable(warnings.first());
            EXPECT_TRUE(warnings.first().contains(QStringLiteral("copy or primary")));
        } else {
            EXPECT_EQ(warnings, QStringList());
        }
        EXPECT_EQ(contentsOf(path), contents) << "reading writes nothing";
    }
}

TEST(SelectionSourceSettingTest, AChoiceIsWrittenAtOnceBesideTheHandEditedLines)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("brimlark.conf"));
    ASSERT_TRUE(writeFile(path, "# my server\nmodel = local\nselectionSource = clipboard\n"));
    SettingsFile settings(path);
    SelectionSourceSetting setting(settings);
    QSignalSpy changes(&setting, &SelectionSourceSetting::sourceChanged);

    setting.setSource(Source::primary);
    EXPECT_EQ(setting.source(), Source::primary);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.first().first().value<Source>(), Source::primary);
    EXPECT_EQ(contentsOf(path),
              QByteArray("# my server\nmodel = local\nselectionSource = primary\n"));
    SettingsFile atNextStart(path);
    EXPECT_EQ(SelectionSourceSetting(atNextStart).source(), Source::primary);

    setting.setSource(Source::copy);
    EXPECT_EQ(changes.size(), 2);
    EXPECT_EQ(contentsOf(path), QByteArray("# my server\nmodel = local\nselectionSource = copy\n"));
}

} // namespace
