#include "ocr/TesseractEngine.h"

#include "models/OCRError.h"
#include "services/TesseractLanguages.h"
#include "utilities/Cancellation.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <omp.h>

#include <algorithm>
#include <array>

namespace {

// Screens are laid out for 96 dots per logical inch.
constexpr int logicalDotsPerInch = 96;
constexpr qsizetype maximumLanguagesLength = 200;

bool isCancelRequested(void *flag, int)
{
    return static_cast<const std::atomic_bool *>(flag)->load();
}

// Tesseract's models are trained on dark text on a light ground; a dark ground (a dark theme, a
// terminal) is turned over first. Lines that differ from their surroundings the engine inverts
// by itself.
void makeGroundLight(QImage &gray)
{
    std::array<qint64, 256> histogram {};
    for (int y = 0; y < gray.height(); ++y) {
        const uchar *line = gray.constScanLine(y);
        for (int x = 0; x < gray.width(); ++x)
            ++histogram[line[x]];
    }
    const qint64 half = qint64(gray.width()) * gray.height() / 2;
    qint64 seen = 0;
    int median = 0;
    while (median < 255 && (seen += histogram[median]) <= half)
        ++median;
    if (median < 128)
        gray.invertPixels();
}

std::vector<int> lineHeights(tesseract::TessBaseAPI &api)
{
    std::vector<int> heights;
    std::unique_ptr<tesseract::PageIterator> lines(api.AnalyseLayout());
    if (!lines)
        return heights;
    do {
        int left = 0, top = 0, right = 0, bottom = 0;
        if (lines->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom))
            heights.push_back(bottom - top);
    } while (lines->Next(tesseract::RIL_TEXTLINE));
    return heights;
}

int median(std::vector<int> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

} // namespace

TesseractEngine::TesseractEngine() = default;

TesseractEngine::~TesseractEngine()
{
    if (m_api)
        m_api->End();
}

void TesseractEngine::load(const QString &languages)
{
    if (m_api && languages == m_loadedLanguages)
        return;
    // The names become file names: nothing but Tesseract's language codes gets through.
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9_]+(\\+[A-Za-z0-9_]+)*$"));
    if (languages.size() > maximumLanguagesLength || !form.match(languages).hasMatch())
        throw OCRError::visionError(
            QCoreApplication::translate(
                "TesseractEngine",
                "\"%1\" is not a list of text recognition languages such as "
                "\"eng+deu\".")
                .arg(languages.left(maximumLanguagesLength)));
    for (const QString &language : languages.split(QLatin1Char('+'))) {
        if (!TesseractLanguages::isInstalled(language))
            throw OCRError::visionError(
                QCoreApplication::translate(
                    "TesseractEngine",
                    "The text recognition language \"%1\" is not installed. Install "
                    "the package %2 (sudo apt install %2).")
                    .arg(language, TesseractLanguages::debianPackageFor(language)));
    }

    if (m_api)
        m_api->End();
    m_api = std::make_unique<tesseract::TessBaseAPI>();
    m_loadedLanguages.clear();
    if (m_api->Init(TesseractLanguages::dataPath().toLocal8Bit().constData(),
                    languages.toLatin1().constData(), tesseract::OEM_LSTM_ONLY)
        != 0) {
        m_api.reset();
        throw OCRError::visionError(
            QCoreApplication::translate("TesseractEngine",
                                        "Tesseract could not load the languages \"%1\".")
                .arg(languages));
    }
    // Its progress notes would land on our standard error.
    m_api->SetVariable("debug_file", "/dev/null");
    m_loadedLanguages = languages;
}

QString TesseractEngine::recognize(const QImage &image, const QString &languages,
                                   const std::atomic_bool &cancelled)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0
        || qint64(image.width()) * image.height() > maximumPixels)
        throw OCRError::invalidImage();
    QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    if (gray.isNull())
        throw OCRError::invalidImage();
    makeGroundLight(gray);
    load(languages);
    // Tesseract asks for a fixed number of threads per line; let the runtime give it fewer when
    // the machine is already busy.
    omp_set_dynamic(1);

    const double devicePixelRatio = std::max(1.0, image.devicePixelRatio());
    // The engine copies the pixels.
    m_api->SetImage(gray.constBits(), gray.width(), gray.height(), 1, int(gray.bytesPerLine()));
    m_api->SetSourceResolution(int(logicalDotsPerInch * devicePixelRatio));
    const std::vector<int> heights = lineHeights(*m_api);
    if (!heights.empty() && median(heights) >= smallLineHeight)
        return readLines(devicePixelRatio, cancelled);
    // Small text, or none found at this size: the engine reads best at about twice the size.
    if (qint64(gray.width()) * gray.height() * 4 > maximumPixels)
        throw OCRError::invalidImage();
    const QImage larger =
        gray.scaled(gray.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_api->SetImage(larger.constBits(), larger.width(), larger.height(), 1,
                    int(larger.bytesPerLine()));
    return readLines(2 * devicePixelRatio, cancelled);
}

QString TesseractEngine::readLines(double scale, const std::atomic_bool &cancelled)
{
    m_api->SetSourceResolution(int(logicalDotsPerInch * scale));
    tesseract::ETEXT_DESC monitor;
    monitor.cancel = &isCancelRequested;
    monitor.cancel_this = const_cast<std::atomic_bool *>(&cancelled);
    monitor.set_deadline_msecs(int(std::chrono::milliseconds(recognitionDeadline).count()));
    const int status = m_api->Recognize(&monitor);
    if (cancelled)
        throw CancelledError();
    if (monitor.deadline_exceeded())
        throw OCRError::visionError(
            QCoreApplication::translate("TesseractEngine",
                                        "Text recognition took longer than %1 seconds.")
                .arg(recognitionDeadline.count()));
    if (status != 0)
        throw OCRError::visionError(
            QCoreApplication::translate("TesseractEngine", "Tesseract could not read the image."));

    QStringList lines;
    std::unique_ptr<tesseract::ResultIterator> result(m_api->GetIterator());
    if (result && !result->Empty(tesseract::RIL_TEXTLINE)) {
        do {
            const std::unique_ptr<char[]> text(result->GetUTF8Text(tesseract::RIL_TEXTLINE));
            const QString line = QString::fromUtf8(text.get()).trimmed();
            if (!line.isEmpty())
                lines << line;
        } while (result->Next(tesseract::RIL_TEXTLINE));
    }
    m_api->Clear();
    if (lines.isEmpty())
        throw OCRError::noTextFound();
    return lines.join(QLatin1Char('\n'));
}
