#pragma once

#include "utilities/Cancellation.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>

class PreferencesStore;
class TextRecognitionModule;
class TextRecognizer;

// Reads the text in a captured screen region. Recognition runs on a worker thread of its own with
// one engine that is loaded (with its module) on the first call and kept for the next ones.
class OCRManager : public QObject
{
    Q_OBJECT
public:
    // `text` is the recognised text (never empty) when `error` is null; otherwise `error` holds
    // an OCRError or a CancelledError.
    using Completion = std::function<void(const QString &text, std::exception_ptr error)>;

    explicit OCRManager(const PreferencesStore &preferences, QObject *parent = nullptr);
    // With the engine from `module` instead of the installed one.
    OCRManager(const PreferencesStore &preferences, std::unique_ptr<TextRecognitionModule> module,
               QObject *parent = nullptr);
    ~OCRManager() override;

    // Asynchronous; `completion` runs once, on the main thread, never inside this call, unless
    // the manager is destroyed first.
    void extractText(const QImage &image, const CancellationToken &token, Completion completion);

    // The setting `ocrLanguages` ("eng+deu"), or English plus the installed language of the
    // user's locale.
    QString languages() const;
    static QString defaultLanguages();

private:
    // On the worker thread.
    QString recognize(const QImage &image, const QString &languages,
                      const std::atomic_bool &cancelled);

    const PreferencesStore &m_preferences;
    // One thread, so the module and the engine are only ever used by one call at a time.
    QThreadPool m_worker;
    std::unique_ptr<TextRecognitionModule> m_module;
    std::unique_ptr<TextRecognizer> m_engine;
};
