// The Debian package that `make deb` builds, read with dpkg-deb and judged by lintian and
// hardening-check.

#include "InstalledFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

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
        if (packages.size() != 1)
            return;
        s_package = s_root->filePath(packages.first());
        s_unpacked = s_root->filePath(QStringLiteral("unpacked"));
        s_unpack =
            run(QStringLiteral("dpkg-deb"), { QStringLiteral("--extract"), s_package, s_unpacked });
    }
    static void TearDownTestSuite() { s_root.reset(); }

    void SetUp() override
    {
        ASSERT_FALSE(s_package.isEmpty())
            << s_build.output.toStdString() << s_build.errors.toStdString();
        ASSERT_EQ(s_unpack.exitCode, 0) << s_unpack.errors.toStdString();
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
    static inline Result s_unpack;
    static inline QString s_unpacked;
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

    QFile entry(s_unpacked + QStringLiteral("/usr/share/applications/%1.desktop").arg(appId));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_EQ(desktopEntryValue(QString::fromUtf8(entry.readAll()), QStringLiteral("Exec")),
              "/usr/bin/brimlark");
    // Stripped: the debug information stays in the build tree.
    const Result sections = run(
        QStringLiteral("readelf"),
        { QStringLiteral("--section-headers"), s_unpacked + QStringLiteral("/usr/bin/brimlark") });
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
    // Qt's own texts (its message boxes' buttons, text fields' menus) in the user's language.
    EXPECT_TRUE(field("Recommends").contains(QLatin1String("qt6-translations-l10n")));
}

TEST_F(DebianPackageTest, TheProgramAndItsModulesAreHardenedAsDebianExpects)
{
#ifndef BRIMLARK_HARDENED
    GTEST_SKIP() << "a sanitized build, which goes without hardening";
#endif
    // Debian 12's dpkg-buildflags asks for no control-flow protection (-fcf-protection).
    QStringList required { QStringLiteral("--nocfprotection") };
#ifndef BRIMLARK_FORTIFIED
    required.append(QStringLiteral("--nofortify")); // an unoptimised build
#endif
    const std::vector<std::pair<QString, QStringList>> binaries = {
        { QStringLiteral("usr/bin/brimlark"), {} },
        // The modules' only fortifiable calls, memcpy and memmove inlined from Qt's and the
        // standard containers, copy into buffers whose size is known only at run time, so
        // fortifying leaves them as they are and hardening-check cannot tell it was done.
        { QStringLiteral("usr/" BRIMLARK_INSTALLED_OCR_MODULE), { QStringLiteral("--nofortify") } },
#ifdef BRIMLARK_INSTALLED_WAYLAND_MODULE
        { QStringLiteral("usr/" BRIMLARK_INSTALLED_WAYLAND_MODULE),
          { QStringLiteral("--nofortify") } },
#endif
    };
    for (const auto &[path, exceptions] : binaries) {
        // PIE (for the program), stack protector, fortified functions, RELRO and bind-now.
        const Result check =
            run(QStringLiteral("hardening-check"),
                required + exceptions + QStringList { s_unpacked + QLatin1Char('/') + path });
        EXPECT_EQ(check.exitCode, 0) << check.output.toStdString() << check.errors.toStdString();
    }
}

TEST_F(DebianPackageTest, LintianFindsNoWarningNorErrorButTheAcceptedOnes)
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer runtime takes libc's place in what a sanitized library links, which lintian
    // rightly rejects: such a package is never shipped.
    GTEST_SKIP() << "a sanitized build's package";
#endif
    // The tags that lintian may report for this package, each with the reason it does not apply.
    const std::vector<std::pair<QString, const char *>> accepted = {};
    QStringList arguments { QStringLiteral("--fail-on"), QStringLiteral("error,warning"),
                            QStringLiteral("--tag-display-limit"), QStringLiteral("0") };
    if (!accepted.empty()) {
        QStringList tags;
        for (const auto &[tag, reason] : accepted)
            tags.append(tag);
        arguments << QStringLiteral("--suppress-tags") << tags.join(QLatin1Char(','));
    }
    const Result lintian = run(QStringLiteral("lintian"), arguments << s_package);
    EXPECT_EQ(lintian.exitCode, 0) << lintian.output.toStdString() << lintian.errors.toStdString();
}

} // namespace
