#include "services/TesseractLanguages.h"

#include <QFileInfo>

namespace TesseractLanguages {

QString dataPath()
{
    const QString prefix = qEnvironmentVariable("TESSDATA_PREFIX");
    return prefix.isEmpty() ? QStringLiteral("/usr/share/tesseract-ocr/5/tessdata") : prefix;
}

bool isInstalled(const QString &language)
{
    return QFileInfo(dataPath() + QLatin1Char('/') + language + QStringLiteral(".traineddata"))
        .isFile();
}

QString debianPackageFor(const QString &language)
{
    return QStringLiteral("tesseract-ocr-")
        + language.toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
}

} // namespace TesseractLanguages
