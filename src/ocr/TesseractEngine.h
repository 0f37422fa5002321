#pragma once

#include "services/TextRecognizer.h"

#include <QImage>
#include <QString>

#include <atomic>
#include <chrono>
#include <memory>

namespace tesseract {
class TessBaseAPI;
}

// One loaded Tesseract LSTM engine. Not thread-safe: use it from one thread at a time.
// Failures are thrown as OCRError.
class TesseractEngine : public TextRecognizer
{
public:
    // Regions larger than this are refused rather than tying up the recogniser.
    static constexpr qint64 maximumPixels = 40'000'000;
    static constexpr std::chrono::seconds recognitionDeadline { 30 };
    // Lines shorter than this (an x-height under about 10 px) are read at twice the size.
    static constexpr int smallLineHeight = 20;

    TesseractEngine();
    ~TesseractEngine() override;

    QString recognize(const QImage &image, const QString &languages,
                      const std::atomic_bool &cancelled) override;

private:
    void load(const QString &languages);
    QString readLines(double scale, const std::atomic_bool &cancelled);

    std::unique_ptr<tesseract::TessBaseAPI> m_api;
    QString m_loadedLanguages;
};
