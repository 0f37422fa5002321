// What a token of a paced answer costs the popup: the real controller and popup view fed one
// small update per token, as a service sends them, with a frame (render, layout, paint) after
// every `tokensPerFrame` tokens: 1 is a service at 60 tokens a second or slower, 2 about 100
// tokens a second (the view renders at most once a frame). The answer is the desktop
// benchmark's (bench/desktop_bench.py). Counts CPU per token; under callgrind
// (`valgrind --tool=callgrind ./build/bench/popup_stream_bench --benchmark_filter=paced1`)
// the instructions per token are the figure that holds on a busy machine.

#include "BenchmarkSupport.h"
#include "support/FakeEventMonitors.h"
#include "views/markdown/MarkdownTextView.h"
#include "views/popup/ExplanationPopupController.h"
#include "views/popup/ExplanationPopupView.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

// bench/desktop_bench.py's answer_tokens: words with bold and code, an item every 120 tokens
// and a code block every 400.
QStringList answerTokens(int count)
{
    static const QStringList words = { "The ",  "quick ", "**brown** ", "fox ", "`jumps` ",
                                       "over ", "the ",   "lazy ",      "dog. " };
    QStringList tokens;
    for (int i = 0; i < count; ++i) {
        if (i % 120 == 119)
            tokens.append(QStringLiteral("\n\n- item "));
        else if (i % 400 == 399)
            tokens.append(QStringLiteral("\n\n```\ncode\n```\n\n"));
        else
            tokens.append(words[i % words.size()]);
    }
    return tokens;
}

void drain()
{
    QCoreApplication::sendPostedEvents();
}

void paced(benchmark::State &state, int tokensPerFrame)
{
    constexpr int tokenCount = 2000;
    const QStringList tokens = answerTokens(tokenCount);
    for (auto _ : state) {
        FakeEventMonitors monitors;
        FakePointerPosition pointer;
        ExplanationPopupController controller(monitors, pointer);
        const QString asked = QStringLiteral("Explain this");
        controller.show({ .originalText = asked, .isLoading = true });
        drain();
        QCoreApplication::processEvents();

        const double start = processCpuSeconds();
        QString answer;
        MarkdownTextView *view = nullptr;
        for (int i = 0; i < tokenCount; ++i) {
            answer += tokens[i];
            controller.updateContent(
                { .originalText = asked, .explanation = answer, .isLoading = true });
            drain();
            if (i % tokensPerFrame != tokensPerFrame - 1)
                continue;
            if (!view)
                view = controller.hostingView()->findChild<MarkdownTextView *>();
            view->renderPendingMarkdown();
            QCoreApplication::processEvents(); // layout and paint
        }
        const double cpu = processCpuSeconds() - start;
        state.SetIterationTime(cpu);
        state.counters["cpu_s"] = cpu;
        state.counters["cpu_per_token_us"] = cpu / tokenCount * 1e6;
        controller.dismiss();
        drain();
    }
}

BENCHMARK_CAPTURE(paced, paced1, 1)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(paced, paced2, 2)->UseManualTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksWithWidgets(argc, argv);
}
