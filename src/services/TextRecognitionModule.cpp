#include "services/TextRecognitionModule.h"

#include "models/OCRError.h"
#include "services/TextRecognizer.h"
#include "utilities/RunTimeModule.h"

#include <QCoreApplication>
#include <QDir>

QStringList TextRecognitionModule::locations(const QString &programDirectory)
{
    return RunTimeModule::locations(programDirectory, QLatin1String(fileName));
}

TextRecognitionModule::TextRecognitionModule()
    : TextRecognitionModule(locations(QCoreApplication::applicationDirPath()))
{ }

TextRecognitionModule::TextRecognitionModule(QStringList candidates)
    : m_candidates(std::move(candidates))
{ }

std::unique_ptr<TextRecognizer> TextRecognitionModule::createRecognizer()
{
    if (!m_factory) {
        const RunTimeModule::EntryPoint entry =
            RunTimeModule::load(m_candidates, TextRecognizer::factoryName);
        if (!entry.function)
            throw OCRError::visionError(
                QStringLiteral("the text recognition module %1 could not be loaded: %2")
                    .arg(QDir::toNativeSeparators(entry.path), entry.error));
        m_factory = reinterpret_cast<Factory>(entry.function);
    }
    return std::unique_ptr<TextRecognizer>(m_factory());
}
