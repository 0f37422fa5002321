#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class TextRecognizer;

// The run-time module that holds the Tesseract engine, so that the program maps Tesseract and
// the libraries it pulls in only once text is to be recognised (see RunTimeModule).
class TextRecognitionModule
{
public:
    static constexpr char fileName[] = "libbrimlark-ocr.so";

    // The fixed places for a program in `programDirectory`, in order: its install location,
    // then the program's own folder (a build that was not installed).
    static QStringList locations(const QString &programDirectory);

    // Looks in the fixed places of the running program.
    TextRecognitionModule();
    // Looks only at these files, in order.
    explicit TextRecognitionModule(QStringList candidates);

    // A new engine. Loads the module on the first call and keeps it loaded; throws OCRError
    // when it is missing, unsafe or broken (and tries again on the next call).
    std::unique_ptr<TextRecognizer> createRecognizer();

private:
    using Factory = TextRecognizer *(*)();

    QStringList m_candidates;
    Factory m_factory = nullptr;
};
