// `cmake --install` into a temporary prefix, its files read by the tools a desktop reads them with.

#include "InstalledFiles.h"

#include "support/RenderedText.h"

#include "platform/wayland/WaylandModule.h"
#include "services/TextRecognitionModule.h"
#include "services/TextRecognizer.h"
#include "utilities/RunTimeModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <memory>

using namespace InstalledFiles;

namespace {

class InstallTest : public testing::Test
{
protected:
    // One install for all tests, into a prefix with a blank so that quoting is needed.
    static void SetUpTestSuite()
    {
        s_root = std::make_unique<QTemporaryDir>();
        s_prefix = s_root->filePath(QStringLiteral("my prefix"));
        s_install = run(QStringLiteral(BRIMLARK_CMAKE),
                        { QStringLiteral("--install"), QStringLiteral(BRIMLARK_BINARY_DIR),
                          QStringLiteral("--prefix"), s_prefix });
    }
    static void TearDownTestSuite() { s_root.reset(); }

    void SetUp() override
    {
        ASSERT_EQ(s_install.exitCode, 0)
            << s_install.output.toStdString() << s_install.errors.toStdString();
    }

    static QString installed(const QString &path) { return s_prefix + QLatin1Char('/') + path; }
    static QString desktopFile()
    {
        return installed(QStringLiteral("share/applications/%1.desktop").arg(appId));
    }
    static QString program() { return installed(QStringLiteral("bin/brimlark")); }
    static QString linked(const QString &file)
    {
        return run(QStringLiteral("readelf"), { QStringLiteral("--dynamic"), file }).output;
    }

    static inline std::unique_ptr<QTemporaryDir> s_root;
    static inline QString s_prefix;
    static inline Result s_install;
};

TEST_F(InstallTest, PutsEveryFileInPlaceWithIconsOfTheirSize)
{
    for (const File &file : expected()) {
        SCOPED_TRACE(file.path.toStdString());
        const QFileInfo info(installed(file.path));
        ASSERT_TRUE(info.isFile());
        EXPECT_GT(info.size(), 0);
        if (file.iconSize > 0) {
            EXPECT_EQ(QImage(info.filePath()).size(), QSize(file.iconSize, file.iconSize));
        } else if (file.path.endsWith(QLatin1String(".svg"))) {
            EXPECT_TRUE(QSvgRenderer(info.filePath()).isValid());
        }
    }
    EXPECT_TRUE(QFileInfo(program()).isExecutable());
    const Result version = run(program(), { QStringLiteral("--version") });
    EXPECT_EQ(version.output,
              QStringLiteral("Brimlark %1 (Qt %2)\n")
                  .arg(QStringLiteral(BRIMLARK_VERSION), QLatin1String(qVersion())));
}

TEST_F(InstallTest, TheProgramFindsItsTextRecognitionModuleAndLeavesTesseractToIt)
{
    const QString module = installed(QStringLiteral(BRIMLARK_INSTALLED_OCR_MODULE));
    const QStringList locations =
        TextRecognitionModule::locations(installed(QStringLiteral("bin")));
    ASSERT_FALSE(locations.isEmpty());
    EXPECT_EQ(locations.first(), module);

    TextRecognitionModule installedModule(locations);
    const std::unique_ptr<TextRecognizer> engine = installedModule.createRecognizer();
    const QStringList lines { QStringLiteral("Read from the installed module") };
    const std::atomic_bool cancelled = false;
    EXPECT_EQ(engine->recognize(renderedText(lines, 20), QStringLiteral("eng"), cancelled),
              lines.first());

    EXPECT_FALSE(linked(program()).contains(QLatin1String("libtesseract")));
    EXPECT_TRUE(linked(module).contains(QLatin1String("libtesseract")));
}

#ifdef BRIMLARK_INSTALLED_WAYLAND_MODULE
TEST_F(InstallTest, TheProgramFindsItsWaylandModuleAndLeavesLibwaylandToIt)
{
    const QString module = installed(QStringLiteral(BRIMLARK_INSTALLED_WAYLAND_MODULE));
    const QStringList locations = RunTimeModule::locations(installed(QStringLiteral("bin")),
                                                           QLatin1String(WaylandModule::fileName));
    ASSERT_FALSE(locations.isEmpty());
    EXPECT_EQ(locations.first(), module);

    const RunTimeModule::EntryPoint entryPoint =
        RunTimeModule::load(locations, WaylandModule::entryPointName);
    EXPECT_NE(entryPoint.function, nullptr) << qPrintable(entryPoint.error);
    EXPECT_EQ(entryPoint.path, module);

    EXPECT_FALSE(linked(program()).contains(QLatin1String("libwayland-client")));
    EXPECT_TRUE(linked(module).contains(QLatin1String("libwayland-client")));
}
#endif

TEST_F(InstallTest, TheLauncherEntryIsValidAndStartsTheInstalledProgram)
{
    const Result validation = run(QStringLiteral("desktop-file-validate"), { desktopFile() });
    EXPECT_EQ(validation.exitCode, 0);
    EXPECT_EQ(validation.output + validation.errors, QString());

    QFile file(desktopFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString entry = QString::fromUtf8(file.readAll());
    EXPECT_EQ(desktopEntryValue(entry, QStringLiteral("Categories")), "Utility;");
    EXPECT_EQ(desktopEntryValue(entry, QStringLiteral("StartupNotify")), "false");
    EXPECT_EQ(desktopEntryValue(entry, QStringLiteral("Icon")), appId);
    EXPECT_EQ(desktopEntryValue(entry, QStringLiteral("Exec")), u'"' + program() + u'"');
    // Launchers show it in the languages the program has.
    EXPECT_EQ(desktopEntryValue(entry, QStringLiteral("Comment[de]")),
              QStringLiteral("Markierten Text mit einem Sprachmodell erklären oder umformen"));
    EXPECT_EQ(desktopEntryValue(entry, QStringLiteral("Comment[fr]")),
              QStringLiteral("Expliquer ou transformer le texte sélectionné avec un modèle de "
                             "langage"));

    // GLib's launcher reads Exec as a desktop would and starts the program, which then answers
    // the installed binary's --quit.
    const QString socket =
        qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/brimlark/instance.socket");
    ASSERT_FALSE(QFileInfo::exists(socket));
    // The program outlives gio: it writes into a file, as into a session's log, not into a
    // pipe that closes when gio ends.
    const QString log = QDir(qEnvironmentVariable("BRIMLARK_TEST_ARTIFACTS"))
                            .filePath(QStringLiteral("launched-program.log"));
    QDir().mkpath(QFileInfo(log).absolutePath());
    QProcess gio;
    gio.setStandardOutputFile(log);
    gio.setStandardErrorFile(log, QIODevice::Append);
    gio.start(QStringLiteral("gio"), { QStringLiteral("launch"), desktopFile() });
    ASSERT_TRUE(gio.waitForFinished());
    ASSERT_EQ(gio.exitCode(), 0);
    const auto programOutput = [&log] {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    };
    bool isRunning = false;
    for (int tries = 0; tries < 100 && !isRunning; ++tries) {
        QThread::msleep(100);
        isRunning = QFileInfo::exists(socket);
    }
    ASSERT_TRUE(isRunning) << "the launched program did not start: " << programOutput();
    const Result quit = run(program(), { QStringLiteral("--quit") });
    EXPECT_EQ(quit.exitCode, 0) << quit.errors.toStdString();
    for (int tries = 0; tries < 100 && QFileInfo::exists(socket); ++tries)
        QThread::msleep(100);
    EXPECT_FALSE(QFileInfo::exists(socket)) << "the program did not quit: " << programOutput();
}

TEST_F(InstallTest, TheMetainfoIsValidAndDescribesThisVersion)
{
    const QString metainfo = installed(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(appId));
    const Result validation = run(QStringLiteral("appstreamcli"),
                                  { QStringLiteral("validate"), QStringLiteral("--no-net"),
                                    QStringLiteral("--no-color"), metainfo });
    EXPECT_EQ(validation.exitCode, 0) << validation.output.toStdString();

    QFile file(metainfo);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString contents = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(contents.contains(
        QStringLiteral("<release version=\"%1\"").arg(QStringLiteral(BRIMLARK_VERSION))));
    EXPECT_TRUE(contents.contains(
        QStringLiteral("<launchable type=\"desktop-id\">%1.desktop</launchable>").arg(appId)));
}

// Software centres show the metainfo's pictures from the home page, which serves those of
// docs/screenshots/ (renewed from the program by `make screenshots`): each one named is there,
// none there is left out, and the README shows the same ones.
TEST_F(InstallTest, TheMetainfoShowsThePicturesOfTheRepositoryThatTheReadmeShows)
{
    QFile file(installed(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(appId)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList named;
    QXmlStreamReader metainfo(&file);
    while (!metainfo.atEnd()) {
        if (metainfo.readNext() == QXmlStreamReader::StartElement
            && metainfo.name() == QLatin1String("image"))
            named << QUrl(metainfo.readElementText()).fileName();
    }
    ASSERT_FALSE(metainfo.hasError()) << metainfo.errorString().toStdString();
    const QDir pictures(QStringLiteral(BRIMLARK_SOURCE_DIR "/docs/screenshots"));
    QStringList committed = pictures.entryList({ QStringLiteral("*.png") }, QDir::Files);
    named.sort();
    committed.sort();
    EXPECT_EQ(named, committed);

    QFile readme(QStringLiteral(BRIMLARK_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    for (const QString &picture : std::as_const(committed)) {
        EXPECT_TRUE(text.contains(QStringLiteral("(docs/screenshots/%1)").arg(picture)))
            << picture.toStdString();
        EXPECT_FALSE(QImage(pictures.filePath(picture)).isNull()) << picture.toStdString();
    }
}

TEST_F(InstallTest, TheManPageRendersWithoutWarningsAndNamesEveryOption)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    const Result page = run(QStringLiteral("man"),
                            { QStringLiteral("--warnings"), QStringLiteral("-l"),
                              installed(QStringLiteral("share/man/man1/brimlark.1.gz")) },
                            environment);
    EXPECT_EQ(page.exitCode, 0);
    EXPECT_EQ(page.errors, QString());
    for (const char *section : { "SYNOPSIS", "OPTIONS", "WAYLAND SESSIONS", "SETTINGS",
                                 "THE API KEY", "FILES", "ENVIRONMENT", "EXIT STATUS" }) {
        EXPECT_TRUE(page.output.contains(QRegularExpression(QStringLiteral("^%1$").arg(section),
                                                            QRegularExpression::MultilineOption)))
            << section;
    }
    // Each value of BRIMLARK_PLATFORM that the program knows has its own entry.
    const qsizetype platform = page.output.indexOf(QStringLiteral("\n       BRIMLARK_PLATFORM"));
    ASSERT_GE(platform, 0);
    const QString platformEntry = page.output.mid(
        platform, page.output.indexOf(QStringLiteral("QT_LOGGING_RULES"), platform) - platform);
    for (const char *value : { "wayland", "x11", "null" }) {
        EXPECT_TRUE(platformEntry.contains(QRegularExpression(
            QStringLiteral("^\\s+%1\\s").arg(value), QRegularExpression::MultilineOption)))
            << value << "\n"
            << platformEntry.toStdString();
    }

    // Whatever --help offers, the page explains.
    const Result help = run(program(), { QStringLiteral("--help") });
    const QRegularExpression option(QStringLiteral("^\\s+(?:-\\w, )?(--[a-z-]+)"),
                                    QRegularExpression::MultilineOption);
    int options = 0;
    for (const QRegularExpressionMatch &match : option.globalMatch(help.output)) {
        ++options;
        EXPECT_TRUE(page.output.contains(match.captured(1))) << match.captured(1).toStdString();
    }
    EXPECT_GE(options, 5) << help.output.toStdString();
    EXPECT_TRUE(help.output.contains(QStringLiteral("man brimlark")));
}

} // namespace
