#include "services/OCRManager.h"

#include "models/OCRError.h"
#include "services/PreferencesStore.h"
#include "services/TesseractEngine.h"

#include <QFutureWatcher>
#include <QLocale>
#include <QtConcurrent>

#include <omp.h>

#include <atomic>

namespace {

const QString languagesKey = QStringLiteral("ocrLanguages");
constexpr int workerExpiryMilliseconds = 10'000;

struct Recognition
{
    QString text;
    std::exception_ptr error;
};

// Tesseract's own language code for a locale ("deu" for de_DE, "chi_tra" for zh_TW).
QString tesseractLanguage(const QLocale &locale)
{
    if (locale.language() == QLocale::Chinese)
        return locale.script() == QLocale::TraditionalChineseScript ? QStringLiteral("chi_tra")
                                                                    : QStringLiteral("chi_sim");
    return QLocale::languageToCode(locale.language(), QLocale::ISO639Part2T);
}

} // namespace

OCRManager::OCRManager(const PreferencesStore &preferences, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_engine(std::make_unique<TesseractEngine>())
{
    m_worker.setMaxThreadCount(1);
    // The thread (and the OpenMP team Tesseract starts from it) ends when idle; the loaded
    // engine stays.
    m_worker.setExpiryTimeout(workerExpiryMilliseconds);
}

OCRManager::~OCRManager()
{
    m_worker.waitForDone();
}

QString OCRManager::defaultLanguages()
{
    QString languages = QStringLiteral("eng");
    const QString own = tesseractLanguage(QLocale::system());
    if (!own.isEmpty() && own != languages && TesseractEngine::isLanguageInstalled(own))
        languages += QLatin1Char('+') + own;
    return languages;
}

QString OCRManager::languages() const
{
    const QString configured =
        m_preferences.stringValue(languagesKey).value_or(QString()).trimmed();
    return configured.isEmpty() ? defaultLanguages() : configured;
}

void OCRManager::extractText(const QImage &image, const CancellationToken &token,
                             Completion completion)
{
    auto cancelled = std::make_shared<std::atomic_bool>(false);
    token.onCancelled(this, [cancelled] { *cancelled = true; });

    TesseractEngine *engine = m_engine.get();
    const QString languages = this->languages();
    auto *watcher = new QFutureWatcher<Recognition>(this);
    connect(watcher, &QFutureWatcher<Recognition>::finished, this,
            [watcher, cancelled, completion = std::move(completion)] {
                watcher->deleteLater();
                const Recognition result = watcher->result();
                if (*cancelled)
                    completion(QString(), std::make_exception_ptr(CancelledError()));
                else
                    completion(result.text, result.error);
            });
    watcher->setFuture(QtConcurrent::run(&m_worker, [engine, image, languages, cancelled] {
        // Tesseract asks for a fixed number of threads per line; let the runtime give it fewer
        // when the machine is already busy.
        omp_set_dynamic(1);
        try {
            return Recognition { engine->recognize(image, languages, *cancelled), nullptr };
        } catch (...) {
            return Recognition { QString(), std::current_exception() };
        }
    }));
}
