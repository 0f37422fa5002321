#include "views/markdown/InlineMarkdown.h"

#include <cstddef>
#include <cstdint>

// One line of an answer, as the paragraph and list views read it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString line =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    (void)inlinePlainText(parseInlineMarkdown(line));
    return 0;
}
