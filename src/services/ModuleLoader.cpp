#include "services/ModuleLoader.h"

#include <QDir>
#include <QFileInfo>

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

QStringList ModuleLoader::locations(const QString &programDirectory, const QString &fileName)
{
    const QDir program(programDirectory);
    return { QDir::cleanPath(
                 program.filePath(QStringLiteral(BRIMLARK_MODULE_DIRECTORY "/") + fileName)),
             program.filePath(fileName) };
}

ModuleLoader::ModuleLoader(QStringList candidates)
    : m_candidates(std::move(candidates))
{ }

QFunctionPointer ModuleLoader::entryPoint(const char *name)
{
    if (m_library)
        return m_library->resolve(name);
    const auto found = std::find_if(m_candidates.cbegin(), m_candidates.cend(),
                                    [](const QString &path) { return QFileInfo::exists(path); });
    if (found == m_candidates.cend()) {
        const QStringList elsewhere = m_candidates.mid(1);
        throw Failure { m_candidates.value(0),
                        elsewhere.isEmpty() ? QStringLiteral("the file does not exist")
                                            : QStringLiteral("the file does not exist, nor does %1")
                                                  .arg(elsewhere.join(QStringLiteral(" or "))) };
    }
    // Check what is really loaded: the file a link leads to, and the folder that holds it.
    const QFileInfo file(QFileInfo(*found).canonicalFilePath());
    for (const auto &[path, isDirectory] :
         { std::pair { file.absolutePath(), true }, std::pair { file.filePath(), false } }) {
        const QString reason = untrustedReason(path, isDirectory);
        if (!reason.isEmpty())
            throw Failure { *found, reason };
    }

    auto library = std::make_unique<QLibrary>(file.filePath());
    // A module that lacks a symbol fails here rather than at its first use.
    library->setLoadHints(QLibrary::ResolveAllSymbolsHint | QLibrary::PreventUnloadHint);
    if (!library->load())
        throw Failure { *found, library->errorString() };
    const QFunctionPointer entry = library->resolve(name);
    if (!entry)
        throw Failure { *found,
                        QStringLiteral("it has no entry point %1; it may belong to another "
                                       "version of Brimlark")
                            .arg(QLatin1String(name)) };
    m_library = std::move(library);
    return entry;
}
