// The block parser on lines that are costly for a pattern matcher: a run of dashes between bars
// that is not a table separator (it ends in a letter), below a table header, as the parser
// re-reads it on every chunk while it is the answer's last line.

#include "support/RepeatedText.h"
#include "views/markdown/InlineMarkdown.h"
#include "views/markdown/MarkdownParser.h"
#include "views/markdown/MarkdownPatterns.h"

#include <benchmark/benchmark.h>

namespace {

void longDashLine(benchmark::State &state)
{
    const QString line = u"|"_qs + QString(state.range(0), u'-') + u"x"_qs;
    for (auto _ : state)
        benchmark::DoNotOptimize(markdown::matchesSeparatorPattern(line));
}

void tableWithLongDashLine(benchmark::State &state)
{
    const QString answer = u"| a | b |\n|"_qs + QString(state.range(0), u'-') + u"x"_qs;
    for (auto _ : state)
        benchmark::DoNotOptimize(parseMarkdownContent(answer).size());
}

// Inline syntax that never closes or nests deeply: what the inline reader does with it.
void hostileInline(benchmark::State &state, const QString &unit)
{
    const QString line = repeated(unit, state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(parseInlineMarkdown(line).size());
}

BENCHMARK_CAPTURE(hostileInline, stars, QStringLiteral("*"))->Range(1024, 65536);
BENCHMARK_CAPTURE(hostileInline, mixed, QStringLiteral("*a _b **c __d ~~e *f_ g** h__ i~~ "))
    ->Range(1024, 65536);
BENCHMARK_CAPTURE(hostileInline, link_openers, QStringLiteral("[a]("))->Range(1024, 65536);
BENCHMARK_CAPTURE(hostileInline, backticks, QStringLiteral("`"))->Range(1024, 65536);
BENCHMARK_CAPTURE(hostileInline, prose, QStringLiteral("Some *styled* and `coded` words. "))
    ->Range(1024, 65536);

BENCHMARK(longDashLine)->Arg(8000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(tableWithLongDashLine)->Arg(8000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
