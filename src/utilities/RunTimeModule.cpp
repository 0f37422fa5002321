#include "utilities/RunTimeModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Why `path` must not be trusted with our process, or an empty text when it may be.
QString untrustedReason(const QString &path, bool isDirectory)
{
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("%1 cannot be read").arg(path);
    const bool isRightKind = isDirectory ? S_ISDIR(status.st_mode) : S_ISREG(status.st_mode);
    if (!isRightKind)
        return (isDirectory ? QStringLiteral("%1 is not a folder")
                            : QStringLiteral("%1 is not a regular file"))
            .arg(path);
    if (status.st_uid != 0 && status.st_uid != ::geteuid())
        return QStringLiteral("%1 belongs to another user").arg(path);
    if (status.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("%1 can be changed by other users").arg(path);
    return {};
}

} // namespace

namespace RunTimeModule {

QString Location::failure(const QString &partName, const QString &verb) const
{
    return QStringLiteral("the %1 %2 could not be %3: %4")
        .arg(partName, QDir::toNativeSeparators(path), verb, error);
}

QStringList locations(const QString &programDirectory, const QString &fileName)
{
    const QDir program(programDirectory);
    return { QDir::cleanPath(
                 program.filePath(QStringLiteral(BRIMLARK_MODULE_DIRECTORY "/") + fileName)),
             program.filePath(fileName) };
}

QStringList locations(const QString &fileName)
{
    return locations(QCoreApplication::applicationDirPath(), fileName);
}

Location locate(const QStringList &candidates)
{
    const auto found = std::find_if(candidates.cbegin(), candidates.cend(),
                                    [](const QString &path) { return QFileInfo::exists(path); });
    if (found == candidates.cend()) {
        const QStringList elsewhere = candidates.mid(1);
        return { candidates.value(0),
                 elsewhere.isEmpty() ? QStringLiteral("the file does not exist")
                                     : QStringLiteral("the file does not exist, nor does %1")
                                           .arg(elsewhere.join(QStringLiteral(" or "))) };
    }
    // Check what is really used: the file a link leads to, and the folder that holds it.
    const QFileInfo file(QFileInfo(*found).canonicalFilePath());
    for (const auto &[path, isDirectory] :
         { std::pair { file.absolutePath(), true }, std::pair { file.filePath(), false } }) {
        const QString reason = untrustedReason(path, isDirectory);
        if (!reason.isEmpty())
            return { *found, reason };
    }
    return { *found, {} };
}

EntryPoint load(const QStringList &candidates, const char *entryPointName)
{
    EntryPoint entry { locate(candidates) };
    if (!entry.error.isEmpty())
        return entry;
    const QFileInfo file(QFileInfo(entry.path).canonicalFilePath());
    // QLibrary does not unload when destroyed, and the hint keeps the module when another user
    // of the same file unloads it. A module that lacks a symbol fails here, not at its first use.
    QLibrary library(file.filePath());
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint | QLibrary::PreventUnloadHint);
    if (!library.load()) {
        entry.error = library.errorString();
        return entry;
    }
    entry.function = library.resolve(entryPointName);
    if (!entry.function)
        entry.error = QStringLiteral("it has no entry point %1; it may belong to another version "
                                     "of Brimlark")
                          .arg(QLatin1String(entryPointName));
    return entry;
}

} // namespace RunTimeModule
