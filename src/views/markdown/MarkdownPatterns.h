#pragma once

#include <QStringView>

#include <optional>

// The line tests of the block parser. The patterns are ICU patterns and match as ICU matches
// them: PCRE's Unicode \s also takes U+180E, and its tables follow Qt's Unicode version, not
// ICU's. The separator test is a hand-written scan of its pattern.
namespace markdown {

// Tabs and Unicode space separators (Zs) removed at both ends; nothing else.
QStringView trimmedLine(QStringView line);

// `^[\|\s]*:?-+:?[\|\s:-]*$`: the separator line of a table.
bool matchesSeparatorPattern(QStringView line);

// `^\d+\. `: the length of the numbered-item marker at the start of the line, or -1.
qsizetype numberedItemMarkerLength(QStringView line);

// ">" after at most three spaces: the length of the marker with the one space or tab after it,
// or -1.
qsizetype quoteMarkerLength(QStringView line);

// Where a list item's marker stands on a line and where its text begins.
struct ListItemMarker
{
    qsizetype indent = 0; // columns before the marker; a tab goes on to the next multiple of 4
    qsizetype textStart = 0;
    bool isNumbered = false;
};

// A bullet ("- " or "* ") or a numbered-item marker after any spaces and tabs.
std::optional<ListItemMarker> listItemMarker(QStringView line);

} // namespace markdown
