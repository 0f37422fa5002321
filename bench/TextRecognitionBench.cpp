// Reading the same two-line screen image with the engine the program keeps loaded, beside
// running the tesseract command on the image's file (which loads its model on every call).

#include "support/RenderedText.h"

#include "ocr/TesseractEngine.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>

namespace {

const QStringList lines { QStringLiteral("Brimlark reads the screen"),
                          QStringLiteral("Second line of text 42") };
const QString expected = lines.join(QLatin1Char('\n'));

const QImage &image()
{
    static const QImage rendered = renderedText(lines, 15);
    return rendered;
}

void inProcessEngineLoaded(benchmark::State &state)
{
    TesseractEngine engine;
    const std::atomic_bool cancelled = false;
    // The first call loads the model; the program pays that once.
    if (engine.recognize(image(), QStringLiteral("eng"), cancelled) != expected)
        return state.SkipWithError("the engine misread the image");
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.recognize(image(), QStringLiteral("eng"), cancelled));
}

void commandLine(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("two-lines.png"));
    if (!folder.isValid() || !image().save(file))
        return state.SkipWithError("cannot write the image file");
    for (auto _ : state) {
        QProcess tesseract;
        tesseract.start(QStringLiteral("tesseract"),
                        { file, QStringLiteral("stdout"), QStringLiteral("-l"),
                          QStringLiteral("eng"), QStringLiteral("--oem"), QStringLiteral("1") });
        if (!tesseract.waitForFinished(60000) || tesseract.exitCode() != 0)
            return state.SkipWithError("the tesseract command failed (package tesseract-ocr)");
        benchmark::DoNotOptimize(tesseract.readAllStandardOutput());
    }
}

} // namespace

BENCHMARK(inProcessEngineLoaded)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(commandLine)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
