#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <memory>

namespace tesseract {
class TessBaseAPI;
}

// One loaded Tesseract LSTM engine. Not thread-safe: use it from one thread at a time.
// Failures are thrown as OCRError.
class TesseractEngine
{
public:
    // Regions larger than this are refused rather than tying up the recogniser.
    static constexpr qint64 maximumPixels = 40'000'000;
    static constexpr std::chrono::seconds recognitionDeadline { 30 };
    // Lines shorter than this (an x-height under about 10 px) are read at twice the size.
    static constexpr int smallLineHeight = 20;

    TesseractEngine();
    ~TesseractEngine();

    // One output line per recognised text line, in reading order, joined with '\n'.
    // `languages` is Tesseract's "eng+deu" form. `cancelled` is polled while recognising.
    QString recognize(const QImage &image, const QString &languages,
                      const std::atomic_bool &cancelled);

    // The folder that holds the *.traineddata files.
    static QString dataPath();
    static bool isLanguageInstalled(const QString &language);
    // The Debian package that provides `language` (chi_sim → tesseract-ocr-chi-sim).
    static QString debianPackageFor(const QString &language);

private:
    void load(const QString &languages);
    QString readLines(double scale, const std::atomic_bool &cancelled);

    std::unique_ptr<tesseract::TessBaseAPI> m_api;
    QString m_loadedLanguages;
};
