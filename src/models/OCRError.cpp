#include "models/OCRError.h"

OCRError::OCRError(Kind kind, const QString &payload)
    : m_kind(kind)
    , m_payload(payload)
    , m_what(errorDescription().toUtf8())
{ }

OCRError OCRError::visionError(const QString &underlyingDescription)
{
    return OCRError(Kind::visionError, underlyingDescription);
}

QString OCRError::errorDescription() const
{
    switch (m_kind) {
    case Kind::visionError:
        return QStringLiteral("OCR error: ") + m_payload;
    case Kind::invalidImage:
        return QStringLiteral("Could not process the captured image.");
    case Kind::noTextFound:
        return QStringLiteral("No text found in the selected region.");
    }
    Q_UNREACHABLE();
}
