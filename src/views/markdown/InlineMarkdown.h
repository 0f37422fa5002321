#pragma once

#include "views/markdown/InlineRun.h"

#include <QList>
#include <QString>

// Reads CommonMark inline syntax (emphasis, strong emphasis, code spans, links, autolinks) and
// "~~" strikethrough from one line. Block syntax stays literal text and white space is kept as
// it is; a line that cannot be read comes back as one unstyled run of its text, and so does a
// line longer than maxStyledInlineLength: no answer writes such a paragraph, and styling one
// costs the popup more than a frame.
QList<InlineRun> parseInlineMarkdown(const QString &text);

constexpr qsizetype maxStyledInlineLength = 8192;
