#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <vector>

// What an install puts in place, relative to its prefix, and the helpers that inspect it.
namespace InstalledFiles {

inline const QString appId = QStringLiteral("org.brimlark.Brimlark");

// Every file, with the pixel size a fixed-size icon must have (0 for the others).
struct File
{
    QString path;
    int iconSize = 0;
};

inline std::vector<File> expected()
{
    std::vector<File> files = {
        { QStringLiteral("bin/brimlark") },
        { QStringLiteral(BRIMLARK_INSTALLED_OCR_MODULE) },
#ifdef BRIMLARK_INSTALLED_WAYLAND_MODULE
        { QStringLiteral(BRIMLARK_INSTALLED_WAYLAND_MODULE) },
#endif
        { QStringLiteral("share/applications/%1.desktop").arg(appId) },
        { QStringLiteral("share/metainfo/%1.metainfo.xml").arg(appId) },
        { QStringLiteral("share/man/man1/brimlark.1.gz") },
        { QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(appId) },
        { QStringLiteral("share/icons/hicolor/symbolic/apps/%1-symbolic.svg").arg(appId) },
        { QStringLiteral("share/doc/brimlark/copyright") },
        { QStringLiteral("share/doc/brimlark/changelog.gz") },
    };
    for (const int size : { 16, 22, 24, 32, 48, 64, 128, 256 }) {
        files.push_back(
            { QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(appId), size });
    }
    return files;
}

struct Result
{
    int exitCode = -1;
    QString output;
    QString errors;
};

// Runs a command to its end (two minutes at most) and collects what it printed.
inline Result run(const QString &program, const QStringList &arguments,
                  const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Result result;
    if (!process.waitForStarted()) {
        result.errors = program + QStringLiteral(": ") + process.errorString();
        return result;
    }
    if (!process.waitForFinished(120'000)) {
        process.kill();
        process.waitForFinished();
        result.errors = program + QStringLiteral(" did not finish");
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromUtf8(process.readAllStandardOutput());
    result.errors += QString::fromUtf8(process.readAllStandardError());
    return result;
}

// The value of `key` in the [Desktop Entry] group of a launcher entry, as written.
inline QString desktopEntryValue(const QString &contents, const QString &key)
{
    bool inMainGroup = false;
    for (const QString &line : contents.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('['))) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
        } else if (inMainGroup && line.startsWith(key + QLatin1Char('='))) {
            return line.mid(key.size() + 1);
        }
    }
    return {};
}

} // namespace InstalledFiles
