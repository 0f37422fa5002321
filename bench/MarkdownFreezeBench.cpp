// Hostile answers streamed into the real popup view as a fast local server sends them (1 MiB/s
// in token-sized pieces): how long Escape, pressed half a second in, waits for the event loop,
// the longest the loop is blocked, the CPU the stream costs and how far the resident memory
// grows. Each turn of the loop hands over every piece that has arrived since the last one, as
// the stream client reads all that the socket holds; a loop that falls behind gets more at
// once. Escape closes the popup, which ends the stream. Pieces stop arriving after the cap.
// Each update is a view of the answer so far, not a copy, so the figures are the popup's own
// cost rather than that of a producer appending to a string the popup shares.

#include "BenchmarkSupport.h"
#include "support/RepeatedText.h"
#include "views/popup/ExplanationPopupView.h"
#include "views/popup/PopupState.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

constexpr int pieceLength = 5;
constexpr qint64 bytesPerMs = 1024; // characters, 1 MiB/s
constexpr qint64 escapeAtMs = 500;
constexpr qint64 capMs = 60000;

double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? double(fields[1].toLongLong()) * sysconf(_SC_PAGESIZE) / 1048576.0
                             : 0;
}

QString wideTable(int columns)
{
    QString header = QStringLiteral("|");
    QString separator = QStringLiteral("|");
    QString row = QStringLiteral("|");
    for (int c = 0; c < columns; ++c) {
        header += QStringLiteral(" h%1 |").arg(c);
        separator += QStringLiteral("---|");
        row += QStringLiteral(" %1 |").arg(c);
    }
    return header + u'\n' + separator + u'\n' + row + u'\n' + row + u'\n';
}

// Escape in the popup ends the run: the popup goes away and the stream is aborted.
class EscapeWatcher : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && !pressed) {
            pressed = true;
            handledAtMs = clock.elapsed();
            return true;
        }
        return false;
    }

    QElapsedTimer clock;
    bool pressed = false;
    qint64 handledAtMs = -1;
};

void hostileAnswer(benchmark::State &state, const QString &answer)
{
    for (auto _ : state) {
        PopupState popupState;
        popupState.setOriginalText(QStringLiteral("hostile answer"));
        popupState.setIsLoading(true);
        ExplanationPopupView view(
            popupState, [] {}, [](const QString &) {});
        view.resize(420, 520);
        view.show();
        QCoreApplication::processEvents();

        EscapeWatcher escape;
        qApp->installEventFilter(&escape);
        const double startRss = residentMiB();
        double peakRss = startRss;
        const double startCpu = processCpuSeconds();
        qint64 longestTurnMs = 0;
        qsizetype delivered = 0;

        const auto deliverArrived = [&] {
            const qsizetype arrived = qMin(answer.size(), escape.clock.elapsed() * bytesPerMs);
            while (delivered < arrived && !escape.pressed && escape.clock.elapsed() < capMs) {
                const qsizetype length = qMin<qsizetype>(pieceLength, answer.size() - delivered);
                delivered += length;
                const QString content = QString::fromRawData(answer.constData(), delivered);
                if (popupState.conversationHistory().isEmpty()) {
                    popupState.addMessage(QStringLiteral("assistant"), content);
                    popupState.setIsLoading(false);
                } else {
                    popupState.updateMessageContent(0, content);
                }
            }
        };
        escape.clock.start();
        QTimer reader; // the socket's notifier: due whenever the loop turns
        QObject::connect(&reader, &QTimer::timeout, deliverArrived);
        reader.start(0);
        bool escapePosted = false;
        qint64 turnStart = escape.clock.elapsed();
        while (!escape.pressed) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            const qint64 now = escape.clock.elapsed();
            longestTurnMs = qMax(longestTurnMs, now - turnStart);
            turnStart = now;
            peakRss = qMax(peakRss, residentMiB());
            // The key was pressed at escapeAtMs; the loop sees it when it next turns.
            if (!escapePosted && now >= escapeAtMs) {
                escapePosted = true;
                QCoreApplication::postEvent(
                    &view, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            }
        }
        reader.stop();
        qApp->removeEventFilter(&escape);
        view.hide();
        QCoreApplication::processEvents();

        const double cpu = processCpuSeconds() - startCpu;
        state.SetIterationTime(cpu);
        state.counters["escape_wait_ms"] = double(escape.handledAtMs - escapeAtMs);
        state.counters["longest_turn_ms"] = double(longestTurnMs);
        state.counters["cpu_s"] = cpu;
        state.counters["rss_growth_mib"] = peakRss - startRss;
        state.counters["delivered_kib"] = double(delivered) / 1024.0;
        state.counters["answer_kib"] = double(answer.size()) / 1024.0;
    }
}

constexpr qsizetype megabyte = 1 << 20;

BENCHMARK_CAPTURE(hostileAnswer, stars_1MB, repeated(QStringLiteral("*"), megabyte))
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(hostileAnswer, mixed_emphasis_1MB,
                  repeated(QStringLiteral("*a _b **c __d ~~e *f_ g** h__ i~~ "), megabyte))
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(hostileAnswer, link_openers_200k, repeated(QStringLiteral("[a]("), 800000))
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(hostileAnswer, backticks_1MB, repeated(QStringLiteral("`"), megabyte))
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(hostileAnswer, table_5000_columns, wideTable(5000))
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(hostileAnswer, table_rows_256KiB,
                  QStringLiteral("| a |\n|---|\n") + repeated(QStringLiteral("| b |\n"), 262144))
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(hostileAnswer, list_items_256KiB, repeated(QStringLiteral("- a\n"), 262144))
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(hostileAnswer, paragraphs_256KiB, repeated(QStringLiteral("a\n"), 262144))
    ->UseManualTime()
    ->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksWithWidgets(argc, argv);
}
