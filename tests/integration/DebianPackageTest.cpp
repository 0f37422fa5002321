// The Debian package that `make deb` builds, read with dpkg-deb and judged by lintian.

#include "InstalledFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace InstalledFiles;

namespace {

class DebianPackageTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_root = std::make_unique<QTemporaryDir>();
        s_build = run(QStringLiteral(BRIMLARK_CPACK),
                      { QStringLiteral("--config"),
                        QStringLiteral(BRIMLARK_BINARY_DIR "/CPackConfig.cmake"),
                        QStringLiteral("-B"), s_root->path() });
        const QStringList packages =
            QDir(s_root->path()).entryList({ QStringLiteral("brimlark_*.deb") }, QDir::Files);
        if (packages.size() == 1)
            s_package = s_root->filePath(packages.first());
    }
    static void TearDownTestSuite() { s_root.reset(); }

    void SetUp() override
    {
        ASSERT_FALSE(s_package.isEmpty())
            << s_build.output.toStdString() << s_build.errors.toStdString();
    }

    static QString field(const char *name)
    {
        return run(QStringLiteral("dpkg-deb"),
                   { QStringLiteral("--field"), s_package, QLatin1String(name) })
            .output.trimmed();
    }

    static inline std::unique_ptr<QTemporaryDir> s_root;
    static inline Result s_build;
    static inline QString s_package;
};

TEST_F(DebianPackageTest, HoldsEveryFileUnderUsrAndALauncherEntryForUsrBin)
{
    const Result contents =
        run(QStringLiteral("dpkg-deb"), { QStringLiteral("--contents"), s_package });
    ASSERT_EQ(contents.exitCode, 0) << contents.errors.toStdString();
    for (const File &file : expected()) {
        const QString path = QStringLiteral("./usr/") + file.path;
        EXPECT_TRUE(contents.output.contains(QLatin1Char(' ') + path + QLatin1Char('\n')))
            << path.toStdString();
    }

    const QString unpacked = s_root->filePath(QStringLiteral("unpacked"));
    ASSERT_EQ(run(QStringLiteral("dpkg-deb"), { QStringLiteral("--extract"), s_package, unpacked })
                  .exitCode,
              0);
    QFile entry(unpacked + QStringLiteral("/usr/share/applications/%1.desktop").arg(appId));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_EQ(desktopEntryValue(QString::fromUtf8(entry.readAll()), QStringLiteral("Exec")),
              "/usr/bin/brimlark");
    // Stripped: the debug information stays in the build tree.
    const Result sections = run(
        QStringLiteral("readelf"),
        { QStringLiteral("--section-headers"), unpacked + QStringLiteral("/usr/bin/brimlark") });
    EXPECT_FALSE(sections.output.contains(QLatin1String(".debug_info")));
}

TEST_F(DebianPackageTest, DependsOnTheLinkedLibrariesAndWhatIsOnlyLoadedAtRunTime)
{
    EXPECT_EQ(field("Package"), "brimlark");
    EXPECT_EQ(field("Version"), QStringLiteral(BRIMLARK_VERSION));
    QStringList depends; // the package names, without their versions
    for (const QString &dependency : field("Depends").split(QStringLiteral(", ")))
        depends.append(dependency.section(QLatin1Char(' '), 0, 0));
    // Computed by dpkg-shlibdeps from the binary, and given by hand for what is only loaded at
    // run time (the X11 platform plugin, libsecret, the English recognition model).
    for (const char *package :
         { "libqt6core6", "libqt6widgets6", "libqt6network6", "libqt6svg6", "libqt6keychain1",
           "libtesseract5", "libsimdjson14", "libxcb-xtest0", "libc6",
#ifdef BRIMLARK_INSTALLED_WAYLAND_MODULE
           "libwayland-client0",
#endif
           "qt6-qpa-plugins", "libsecret-1-0", "tesseract-ocr-eng" }) {
        EXPECT_TRUE(depends.contains(QLatin1String(package)))
            << package << " in " << depends.join(QStringLiteral(", ")).toStdString();
    }
    EXPECT_TRUE(field("Recommends").contains(QLatin1String("gnome-keyring")));
}

TEST_F(DebianPackageTest, LintianFindsNoError)
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer runtime takes libc's place in what a sanitized library links, which lintian
    // rightly rejects: such a package is never shipped.
    GTEST_SKIP() << "a sanitized build's package";
#endif
    const Result lintian =
        run(QStringLiteral("lintian"),
            { QStringLiteral("--tag-display-limit"), QStringLiteral("0"), s_package });
    EXPECT_EQ(lintian.exitCode, 0) << lintian.output.toStdString();
    EXPECT_FALSE(lintian.output.contains(
        QRegularExpression(QStringLiteral("^E: "), QRegularExpression::MultilineOption)))
        << lintian.output.toStdString();
}

} // namespace
