#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// Failures of text recognition on a captured screen region.
class OCRError : public std::exception
{
public:
    enum class Kind {
        visionError,
        invalidImage,
        noTextFound,
    };

    // `underlyingDescription` is the human-readable description of the recogniser's error.
    static OCRError visionError(const QString &underlyingDescription);
    static OCRError invalidImage() { return OCRError(Kind::invalidImage); }
    static OCRError noTextFound() { return OCRError(Kind::noTextFound); }

    Kind kind() const { return m_kind; }
    QString errorDescription() const;
    const char *what() const noexcept override { return m_what.constData(); }

    friend bool operator==(const OCRError &a, const OCRError &b)
    {
        return a.m_kind == b.m_kind && a.m_payload == b.m_payload;
    }

private:
    explicit OCRError(Kind kind, const QString &payload = {});

    Kind m_kind;
    QString m_payload;
    QByteArray m_what;
};
