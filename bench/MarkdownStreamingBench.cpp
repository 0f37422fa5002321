// What one streamed answer costs to show: every piece re-sets the whole answer so far, as the
// popup does, and is rendered at once (the view renders at most once a frame; here every piece
// gets its frame, the worst case), and the view is shown at popup width inside a scroll area
// that follows the end,
// so layout really happens (painting is measured on its own, since it is frame-limited). The naive
// rendering re-sets the whole text into a text browser; its ratio to the incremental view is the
// figure to read on a busy machine.

#include "BenchmarkSupport.h"
#include "views/markdown/IncrementalMarkdownParser.h"
#include "views/markdown/MarkdownParser.h"
#include "views/markdown/MarkdownTextView.h"
#include "views/popup/ExplanationPopupView.h"
#include "views/popup/PopupState.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <malloc.h>
#include <map>
#include <string>

namespace {

constexpr int popupWidth = 380;
constexpr int popupHeight = 420;

// One section of a typical answer: about 500 tokens, 2,500 characters, with headings,
// paragraphs with inline styling, both kinds of lists with nested items, a code block, a table
// and a quote.
QString answerSection(int n)
{
    return QStringLiteral(
               "## Part %1: what the code does\n"
               "The function reads the **input file** line by line and keeps a running *total* "
               "of the values it finds, so memory stays `O(1)` however long the file is.\n"
               "\n"
               "### Steps\n"
               "1. Open the file with `open(path)` and check for errors.\n"
               "2. Split each line at commas and convert the *third* field to a number.\n"
               "   - fields are counted from one here, from zero in the code\n"
               "3. Add it to the total unless the line is a ~~comment~~ header.\n"
               "4. Print the total when the loop ends.\n"
               "\n"
               "Key points:\n"
               "- The loop never holds more than one line in memory.\n"
               "- Bad numbers raise `ValueError`; see [the docs](https://docs.python.org/3/).\n"
               "- Empty lines are skipped on purpose.\n"
               "\n"
               "```python\n"
               "def total(path):\n"
               "    result = 0\n"
               "    with open(path) as f:\n"
               "        for line in f:\n"
               "            fields = line.split(',')\n"
               "            if len(fields) > 2:\n"
               "                result += float(fields[2])\n"
               "    return result\n"
               "```\n"
               "\n"
               "| Case | Input | Result |\n"
               "|---|---|---|\n"
               "| empty file | no lines | 0 |\n"
               "| one line | `a,b,3` | 3 |\n"
               "| header | `x,y,z` | raises an error |\n"
               "\n"
               "> **Note:** a header line does not hold a number,\n"
               "> so skip the first line when the file has one.\n"
               "\n"
               "In short, the code is a **streaming sum**: it works on files of any size, and "
               "the only thing to watch is the format of the third column, which must always "
               "hold a number. If it may be missing, check `len(fields)` first, as above.\n"
               "A more defensive version would catch the error, count the bad lines and report "
               "them at the end instead of stopping at the first one.\n\n")
        .arg(n);
}

QString answerOfLength(qsizetype characters)
{
    QString answer = QStringLiteral("# Explanation\n\n");
    for (int n = 1; answer.size() < characters; ++n)
        answer += answerSection(n);
    return answer.left(characters);
}

// Token-sized pieces of about five characters.
QList<qsizetype> pieceEnds(const QString &answer)
{
    static const int sizes[] = { 3, 6, 4, 8, 2, 5, 7, 5 };
    QList<qsizetype> ends;
    qsizetype end = 0;
    for (int i = 0; end < answer.size(); ++i) {
        end = qMin(answer.size(), end + sizes[i % 8]);
        ends.append(end);
    }
    return ends;
}

struct StreamResult
{
    double totalSeconds = 0; // estimated for the whole stream when sampled
    double meanChunkSeconds = 0;
    double worstChunkSeconds = 0;
    int worstChunk = 0; // index of the worst piece
    int chunks = 0;
    int measured = 0;
};

std::map<std::string, StreamResult> &results()
{
    static std::map<std::string, StreamResult> stored;
    return stored;
}

// Runs `show` for the pieces (every `stride`-th when sampling) and times each call. Between
// pieces, untimed, the event loop runs what is left (painting), so nothing piles up.
StreamResult stream(const QString &answer, int stride,
                    const std::function<void(const QString &)> &show)
{
    const QList<qsizetype> ends = pieceEnds(answer);
    StreamResult result;
    result.chunks = int(ends.size());
    double measuredSum = 0;
    for (qsizetype i = stride - 1; i < ends.size(); i += stride) {
        const QString prefix = answer.left(ends[i]);
        const double start = processCpuSeconds();
        show(prefix);
        const double spent = processCpuSeconds() - start;
        measuredSum += spent;
        if (spent > result.worstChunkSeconds) {
            result.worstChunkSeconds = spent;
            result.worstChunk = int(i);
        }
        ++result.measured;
        QCoreApplication::processEvents();
    }
    result.meanChunkSeconds = measuredSum / result.measured;
    result.totalSeconds = stride == 1 ? measuredSum : result.meanChunkSeconds * result.chunks;
    return result;
}

void report(benchmark::State &state, const std::string &key, const StreamResult &result)
{
    state.SetIterationTime(result.totalSeconds);
    state.counters["total_cpu_s"] = result.totalSeconds;
    state.counters["mean_chunk_us"] = result.meanChunkSeconds * 1e6;
    state.counters["worst_chunk_us"] = result.worstChunkSeconds * 1e6;
    state.counters["worst_chunk_at"] = result.worstChunk;
    state.counters["chunks"] = result.chunks;
    state.counters["measured"] = result.measured;
    results()[key] = result;
}

enum class Painting { excluded, included };

// Runs the layout requests (the scroll area sizing its widget); with painting, everything else
// that is due too: the repaint of the scroll area and its scroll bar when a frame is due.
void settle(Painting painting)
{
    if (painting == Painting::included) {
        QCoreApplication::processEvents();
        return;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// The popup's arrangement: the answer in a scroll area kept at its end.
struct PopupScroll
{
    QScrollArea area;
    MarkdownTextView *view = new MarkdownTextView;

    PopupScroll()
    {
        area.setWidgetResizable(true);
        area.setWidget(view);
        area.resize(popupWidth, popupHeight);
        area.show();
        QCoreApplication::processEvents();
    }

    void show(const QString &markdown, Painting painting)
    {
        view->setMarkdown(markdown);
        view->renderPendingMarkdown(); // the cost of one piece, not of a frame's worth
        settle(painting);
        area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
    }
};

void incrementalView(benchmark::State &state, const char *key, qsizetype characters,
                     Painting painting)
{
    const QString answer = answerOfLength(characters);
    for (auto _ : state) {
        PopupScroll popup;
        report(state, key,
               stream(answer, 1, [&](const QString &text) { popup.show(text, painting); }));
    }
}

// Our views built afresh for every piece: what the view would cost without its incremental
// update.
void rebuiltView(benchmark::State &state, const char *key, qsizetype characters, int stride)
{
    const QString answer = answerOfLength(characters);
    for (auto _ : state) {
        PopupScroll popup;
        report(state, key, stream(answer, stride, [&](const QString &text) {
                   popup.view->setMarkdown(QString());
                   popup.view->renderPendingMarkdown();
                   popup.show(text, Painting::excluded);
               }));
    }
}

void naiveTextBrowser(benchmark::State &state, const char *key, qsizetype characters, int stride)
{
    const QString answer = answerOfLength(characters);
    for (auto _ : state) {
        QTextBrowser browser;
        browser.resize(popupWidth, popupHeight);
        browser.show();
        QCoreApplication::processEvents();
        report(state, key, stream(answer, stride, [&](const QString &text) {
                   browser.setMarkdown(text);
                   // The browser lays out lazily; make it lay out the whole text, as ours does.
                   QTextDocument *document = browser.document();
                   document->documentLayout()->blockBoundingRect(document->lastBlock());
                   settle(Painting::excluded);
                   browser.verticalScrollBar()->setValue(browser.verticalScrollBar()->maximum());
               }));
    }
}

void parseOnly(benchmark::State &state, const char *key, qsizetype characters, bool incremental)
{
    const QString answer = answerOfLength(characters);
    for (auto _ : state) {
        IncrementalMarkdownParser parser;
        report(state, key, stream(answer, 1, [&](const QString &text) {
                   if (incremental)
                       benchmark::DoNotOptimize(parser.parse(text).size());
                   else
                       benchmark::DoNotOptimize(parseMarkdownContent(text).size());
               }));
    }
}

// A 5,000-token answer that arrives at once, as a fast local server or a cached answer sends
// it: the popup gets every piece, about 100 of them per read of the socket, and renders what it
// can. Counts the CPU from the first piece to the last rendering, the time from the last piece
// to the last rendering, and the peak of the heap above where it started. The pieces are views
// of the answer, not copies, so the figures are the popup's own.
void burst(benchmark::State &state, qsizetype characters)
{
    constexpr int piecesPerRead = 100;
    const QString answer = answerOfLength(characters);
    const QList<qsizetype> ends = pieceEnds(answer);
    const QList<MarkdownBlock> expected = parseMarkdownContent(answer);
    for (auto _ : state) {
        PopupState popupState;
        popupState.setOriginalText(QStringLiteral("burst"));
        popupState.setIsLoading(true);
        ExplanationPopupView view(
            popupState, [] {}, [](const QString &) {});
        view.resize(popupWidth + 40, popupHeight + 100);
        view.show();
        QCoreApplication::processEvents();
        const auto heapNow = [] { return double(mallinfo2().uordblks) / 1048576.0; };
        const double heapStart = heapNow();
        double heapPeak = heapStart;

        const double cpuStart = processCpuSeconds();
        MarkdownTextView *answerView = nullptr;
        for (qsizetype i = 0; i < ends.size(); ++i) {
            const QString content = QString::fromRawData(answer.constData(), ends[i]);
            if (i == 0) {
                popupState.addMessage(QStringLiteral("assistant"), content);
                popupState.setIsLoading(false);
                answerView = view.findChild<MarkdownTextView *>();
            } else {
                popupState.updateMessageContent(0, content);
            }
            if (i % piecesPerRead == piecesPerRead - 1) {
                QCoreApplication::processEvents();
                heapPeak = qMax(heapPeak, heapNow());
            }
        }
        QElapsedTimer sinceLastPiece;
        sinceLastPiece.start();
        // Until the whole answer is rendered and painted (spinning, so the moment is exact;
        // that costs at most a frame of CPU).
        while (answerView->blocks().size() != expected.size()
               || answerView->blocks().last() != expected.last()) {
            QCoreApplication::processEvents();
            heapPeak = qMax(heapPeak, heapNow());
        }
        QCoreApplication::processEvents();
        const double lastRenderMs = double(sinceLastPiece.nsecsElapsed()) / 1e6;
        const double cpu = processCpuSeconds() - cpuStart;
        state.SetIterationTime(cpu);
        state.counters["cpu_s"] = cpu;
        state.counters["last_piece_to_render_ms"] = lastRenderMs;
        state.counters["heap_peak_mib"] = heapPeak - heapStart;
        state.counters["pieces"] = double(ends.size());
    }
}

constexpr qsizetype shortAnswer = 2500; // about 500 tokens
constexpr qsizetype longAnswer = 25000; // about 5,000 tokens
constexpr int longSampling = 50; // the quadratic renderings see every 50th piece of the long one

BENCHMARK_CAPTURE(incrementalView, tokens500, "incremental500", shortAnswer, Painting::excluded)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(rebuiltView, tokens500, "rebuilt500", shortAnswer, 1)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(naiveTextBrowser, tokens500, "naive500", shortAnswer, 1)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(incrementalView, tokens5000, "incremental5000", longAnswer, Painting::excluded)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(rebuiltView, tokens5000_sampled, "rebuilt5000", longAnswer, longSampling)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(naiveTextBrowser, tokens5000_sampled, "naive5000", longAnswer, longSampling)
    ->UseManualTime()
    ->Iterations(1);
// The same streams with painting as it falls due; most of it is the scroll area and its scroll
// bar, which the popup repaints at most once a frame.
BENCHMARK_CAPTURE(incrementalView, tokens500_painted, "paint500", shortAnswer, Painting::included)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(incrementalView, tokens5000_painted, "paint5000", longAnswer, Painting::included)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(burst, tokens5000, longAnswer)->UseManualTime()->Iterations(3);
BENCHMARK_CAPTURE(parseOnly, full_tokens5000, "parseFull5000", longAnswer, false)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(parseOnly, incremental_tokens5000, "parseIncremental5000", longAnswer, true)
    ->UseManualTime()
    ->Iterations(1);

void printRatio(const char *label, const std::string &naive, const std::string &incremental)
{
    const auto &stored = results();
    const auto a = stored.find(naive);
    const auto b = stored.find(incremental);
    if (a == stored.end() || b == stored.end() || b->second.totalSeconds <= 0)
        return;
    std::printf("  %-44s %8.1fx  (%.3f s vs %.3f s)\n", label,
                a->second.totalSeconds / b->second.totalSeconds, a->second.totalSeconds,
                b->second.totalSeconds);
}

} // namespace

int main(int argc, char **argv)
{
    if (const int status = runBenchmarksWithWidgets(argc, argv))
        return status;

    std::printf("\nWhole-stream CPU, naive / incremental (sampled runs are estimates):\n");
    printRatio("500 tokens, text browser re-render", "naive500", "incremental500");
    printRatio("500 tokens, views rebuilt", "rebuilt500", "incremental500");
    printRatio("5000 tokens, text browser re-render", "naive5000", "incremental5000");
    printRatio("5000 tokens, views rebuilt", "rebuilt5000", "incremental5000");
    printRatio("5000 tokens, parse only (full / incremental)", "parseFull5000",
               "parseIncremental5000");
    return 0;
}
