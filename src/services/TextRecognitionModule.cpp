#include "services/TextRecognitionModule.h"

#include "models/OCRError.h"
#include "services/TextRecognizer.h"
#include "utilities/RunTimeModule.h"

#include <QCoreApplication>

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
            throw OCRError::visionError(entry.failure(QStringLiteral("text recognition module")));
        m_factory = reinterpret_cast<Factory>(entry.function);
    }
    return std::unique_ptr<TextRecognizer>(m_factory());
}
