#include "services/TextRecognitionModule.h"

#include "models/OCRError.h"
#include "services/TextRecognizer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace {

OCRError loadError(const QString &path, const QString &reason)
{
    return OCRError::visionError(
        QStringLiteral("the text recognition module %1 could not be loaded: %2")
            .arg(QDir::toNativeSeparators(path), reason));
}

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

QStringList TextRecognitionModule::locations(const QString &programDirectory)
{
    const QDir program(programDirectory);
    return { QDir::cleanPath(program.filePath(QStringLiteral(BRIMLARK_OCR_MODULE_DIRECTORY "/")
                                              + QLatin1String(fileName))),
             program.filePath(QLatin1String(fileName)) };
}

TextRecognitionModule::TextRecognitionModule()
    : TextRecognitionModule(locations(QCoreApplication::applicationDirPath()))
{ }

TextRecognitionModule::TextRecognitionModule(QStringList candidates)
    : m_candidates(std::move(candidates))
{ }

std::unique_ptr<TextRecognizer> TextRecognitionModule::createRecognizer()
{
    if (!m_factory)
        m_factory = load();
    return std::unique_ptr<TextRecognizer>(m_factory());
}

TextRecognitionModule::Factory TextRecognitionModule::load()
{
    const auto found = std::find_if(m_candidates.cbegin(), m_candidates.cend(),
                                    [](const QString &path) { return QFileInfo::exists(path); });
    if (found == m_candidates.cend()) {
        const QStringList elsewhere = m_candidates.mid(1);
        throw loadError(m_candidates.value(0, QLatin1String(fileName)),
                        elsewhere.isEmpty() ? QStringLiteral("the file does not exist")
                                            : QStringLiteral("the file does not exist, nor does %1")
                                                  .arg(elsewhere.join(QStringLiteral(" or "))));
    }
    // Check what is really loaded: the file a link leads to, and the folder that holds it.
    const QFileInfo file(QFileInfo(*found).canonicalFilePath());
    for (const auto &[path, isDirectory] :
         { std::pair { file.absolutePath(), true }, std::pair { file.filePath(), false } }) {
        const QString reason = untrustedReason(path, isDirectory);
        if (!reason.isEmpty())
            throw loadError(*found, reason);
    }

    auto library = std::make_unique<QLibrary>(file.filePath());
    // A module that lacks a symbol fails here rather than at its first use.
    library->setLoadHints(QLibrary::ResolveAllSymbolsHint | QLibrary::PreventUnloadHint);
    if (!library->load())
        throw loadError(*found, library->errorString());
    const auto factory = reinterpret_cast<Factory>(library->resolve(TextRecognizer::factoryName));
    if (!factory)
        throw loadError(*found,
                        QStringLiteral("it has no entry point %1; it may belong to another "
                                       "version of Brimlark")
                            .arg(QLatin1String(TextRecognizer::factoryName)));
    m_library = std::move(library);
    return factory;
}
