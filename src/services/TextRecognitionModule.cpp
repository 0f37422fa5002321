#include "services/TextRecognitionModule.h"

#include "models/OCRError.h"
#include "services/TextRecognizer.h"

#include <QCoreApplication>
#include <QDir>

QStringList TextRecognitionModule::locations(const QString &programDirectory)
{
    return ModuleLoader::locations(programDirectory, QLatin1String(fileName));
}

TextRecognitionModule::TextRecognitionModule()
    : TextRecognitionModule(locations(QCoreApplication::applicationDirPath()))
{ }

TextRecognitionModule::TextRecognitionModule(QStringList candidates)
    : m_loader(std::move(candidates))
{ }

std::unique_ptr<TextRecognizer> TextRecognitionModule::createRecognizer()
{
    if (!m_factory) {
        try {
            m_factory = reinterpret_cast<Factory>(m_loader.entryPoint(TextRecognizer::factoryName));
        } catch (const ModuleLoader::Failure &failure) {
            throw OCRError::visionError(
                QStringLiteral("the text recognition module %1 could not be loaded: %2")
                    .arg(QDir::toNativeSeparators(failure.path), failure.reason));
        }
    }
    return std::unique_ptr<TextRecognizer>(m_factory());
}
