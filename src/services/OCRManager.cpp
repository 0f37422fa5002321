#include "services/OCRManager.h"

#include "models/OCRError.h"
#include "services/TesseractLanguages.h"
#include "services/TextRecognitionModule.h"
#include "services/TextRecognizer.h"
#include "services/settings/PreferencesStore.h"

#include <QFutureWatcher>
#include <QLocale>
#include <QtConcurrent>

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
    : OCRManager(preferences, std::make_unique<TextRecognitionModule>(), parent)
{ }

OCRManager::OCRManager(const PreferencesStore &preferences,
                       std::unique_ptr<TextRecognitionModule> module, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_module(std::move(module))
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
    if (!own.isEmpty() && own != languages && TesseractLanguages::isInstalled(own))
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
    // The worker is waited for before this object goes.
    watcher->setFuture(QtConcurrent::run(&m_worker, [this, image, languages, cancelled] {
        try {
            return Recognition { recognize(image, languages, *cancelled), nullptr };
        } catch (...) {
            return Recognition { QString(), std::current_exception() };
        }
    }));
}

QString OCRManager::recognize(const QImage &image, const QString &languages,
                              const std::atomic_bool &cancelled)
{
    if (!m_engine)
        m_engine = m_module->createRecognizer();
    return m_engine->recognize(image, languages, cancelled);
}
