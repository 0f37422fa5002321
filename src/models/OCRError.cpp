#include "models/OCRError.h"

#include <QCoreApplication>

OCRError::OCRError(Kind kind, const QString &payload)
    : m_kind(kind)
    , m_payload(payload)
    , m_what(errorDescription().toUtf8())
{
}

OCRError OCRError::visionError(const QString &underlyingDescription)
{
    return OCRError(Kind::visionError, underlyingDescription);
}

QString OCRError::errorDescription() const
{
    switch (m_kind) {
    case Kind::visionError:
        return QCoreApplication::translate("OCRError", "OCR error: %1").arg(m_payload);
    case Kind::invalidImage:
        return QCoreApplication::translate("OCRError", "Could not process the captured image.");
    case Kind::noTextFound:
        return QCoreApplication::translate("OCRError", "No text found in the selected region.");
    }
    Q_UNREACHABLE();
}
