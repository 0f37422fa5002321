// The built Wayland module through the loader of run-time modules, and copies it must refuse.

#include "platform/PlatformServices.h"
#include "platform/null/NullPlatformServices.h"
#include "platform/wayland/WaylandModule.h"
#include "platform/wayland/WaylandPlatformServices.h"
#include "utilities/RunTimeModule.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr QFile::Permissions ownerOnly =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ReadOther;

class WaylandModuleLoadTest : public testing::Test
{
protected:
    QString path(const QString &name) const { return m_folder.filePath(name); }

    QString copyOfModule(const QString &name, QFile::Permissions permissions) const
    {
        const QString copy = path(name);
        EXPECT_TRUE(QFile::copy(QStringLiteral(BRIMLARK_WAYLAND_MODULE), copy));
        EXPECT_TRUE(QFile::setPermissions(copy, permissions));
        return copy;
    }

    QTemporaryDir m_folder;
};

TEST_F(WaylandModuleLoadTest, RefusesUnsafeAndForeignFilesWithTheReason)
{
    const QString openFolder = path(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkdir(openFolder));
    ASSERT_TRUE(QFile::setPermissions(openFolder, QFile::Permissions(0x7777)));
    const QString inOpenFolder = copyOfModule(QStringLiteral("open/module.so"), ownerOnly);
    const QString writable =
        copyOfModule(QStringLiteral("writable.so"), ownerOnly | QFile::WriteGroup);
    const QString safe = copyOfModule(QStringLiteral("safe.so"), ownerOnly);
    const struct
    {
        const char *name;
        QString path;
        const char *entryPoint;
        QString error;
    } cases[] = {
        { "in a folder anyone can change", inOpenFolder, WaylandModule::entryPointName,
          QStringLiteral("%1 can be changed by other users").arg(openFolder) },
        { "writable by the group", writable, WaylandModule::entryPointName,
          QStringLiteral("%1 can be changed by other users").arg(writable) },
        { "another entry point", safe, "brimlark_create_text_recognizer_1",
          QStringLiteral("it has no entry point brimlark_create_text_recognizer_1; it may belong "
                         "to another version of Brimlark") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const RunTimeModule::EntryPoint entryPoint = RunTimeModule::load({ c.path }, c.entryPoint);
        EXPECT_EQ(entryPoint.function, nullptr);
        EXPECT_EQ(entryPoint.path, c.path);
        EXPECT_EQ(entryPoint.error, c.error);
    }
}

TEST_F(WaylandModuleLoadTest, TheFirstPlaceThatHoldsTheModuleIsLoadedThroughALink)
{
    // The folder of a link does not matter, only that of the file it leads to.
    const QString openFolder = path(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkdir(openFolder));
    ASSERT_TRUE(QFile::setPermissions(openFolder, QFile::Permissions(0x7777)));
    const QString link = path(QStringLiteral("open/link.so"));
    ASSERT_TRUE(QFile::link(copyOfModule(QStringLiteral("safe.so"), ownerOnly), link));

    const RunTimeModule::EntryPoint entryPoint = RunTimeModule::load(
        { path(QStringLiteral("missing.so")), link }, WaylandModule::entryPointName);
    ASSERT_NE(entryPoint.function, nullptr) << qPrintable(entryPoint.error);
    EXPECT_EQ(entryPoint.path, link);
    // No compositor answers here.
    const auto factory =
        reinterpret_cast<PlatformServices *(*)(PlatformServicesFactory)>(entryPoint.function);
    EXPECT_EQ(factory(&createNullPlatformServices), nullptr);
}

} // namespace
