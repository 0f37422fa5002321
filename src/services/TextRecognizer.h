#pragma once

#include <QImage>
#include <QString>

#include <atomic>

// A text recognition engine. Implementations live in the run-time module that holds Tesseract.
class TextRecognizer
{
public:
    // The module's factory, `TextRecognizer *()` with C linkage. The number changes whenever
    // this interface does, so a module of another build is refused instead of misused.
    static constexpr char factoryName[] = "brimlark_create_text_recognizer_1";

    virtual ~TextRecognizer() = default;

    // One output line per recognised text line, in reading order, joined with '\n'.
    // `languages` is Tesseract's "eng+deu" form. `cancelled` is polled while recognising.
    // Failures are thrown as OCRError, a cancellation as CancelledError.
    virtual QString recognize(const QImage &image, const QString &languages,
                              const std::atomic_bool &cancelled) = 0;
};
