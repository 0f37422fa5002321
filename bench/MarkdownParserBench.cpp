// The block parser on lines that are costly for a pattern matcher: a run of dashes between bars
// that is not a table separator (it ends in a letter), below a table header, as the parser
// re-reads it on every chunk while it is the answer's last line.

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

BENCHMARK(longDashLine)->Arg(8000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(tableWithLongDashLine)->Arg(8000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
