#include "views/markdown/MarkdownParser.h"

#include "views/markdown/MarkdownPatterns.h"

namespace {

const QString fence = QStringLiteral("```");

// The block rules from line `start` on, inside `quoteDepth` quotes.
void parseLines(const QStringList &lines, qsizetype start, QList<MarkdownBlock> &blocks,
                QList<markdown::ParseCheckpoint> *checkpoints, int quoteDepth);

bool startsBulletItem(const QString &line)
{
    return line.startsWith(u"- ") || line.startsWith(u"* ");
}

// Rule 1: a line with "|" (not itself a separator) directly above a separator line.
bool startsTable(const QStringList &lines, qsizetype i, QStringView trimmed)
{
    return trimmed.contains(u'|') && !markdown::matchesSeparatorPattern(trimmed)
        && i + 1 < lines.size()
        && markdown::matchesSeparatorPattern(markdown::trimmedLine(lines[i + 1]));
}

qsizetype collectTable(const QStringList &lines, qsizetype i, QList<MarkdownBlock> &blocks)
{
    QStringList tableLines;
    qsizetype j = i;
    while (j < lines.size()) {
        const QStringView trimmed = markdown::trimmedLine(lines[j]);
        if (!trimmed.contains(u'|') && !markdown::matchesSeparatorPattern(trimmed))
            break;
        tableLines.append(lines[j]);
        ++j;
    }
    if (tableLines.size() >= 2)
        blocks.append(parseTable(tableLines));
    return j;
}

qsizetype collectFencedBlock(const QStringList &lines, qsizetype i, QStringView trimmed,
                             int quoteDepth, QList<MarkdownBlock> &blocks)
{
    const QString language = markdown::trimmedLine(trimmed.mid(3)).toString().toLower();
    QStringList codeLines;
    qsizetype j = i + 1;
    while (j < lines.size() && !markdown::trimmedLine(lines[j]).startsWith(fence)) {
        codeLines.append(lines[j]);
        ++j;
    }
    const QString code = codeLines.join(u'\n');
    if (language == u"markdown" || language == u"md")
        parseLines(code.split(u'\n'), 0, blocks, nullptr, quoteDepth);
    else
        blocks.append(MarkdownBlock::codeBlock(code, language));
    return j + 1; // past the closing fence, or past the end when there is none
}

// A list goes on while its lines are items: of its own kind at the start of the line, or of
// either kind indented under an item by at least two columns more than that item.
qsizetype collectList(const QStringList &lines, qsizetype i, MarkdownBlock::Kind kind,
                      QList<MarkdownBlock> &blocks)
{
    const bool isNumbered = kind == MarkdownBlock::Kind::numberedList;
    QList<MarkdownListItem> items;
    QList<qsizetype> indents; // of the latest item at each depth, outermost first
    qsizetype j = i;
    for (; j < lines.size(); ++j) {
        const std::optional<markdown::ListItemMarker> marker = markdown::listItemMarker(lines[j]);
        if (!marker)
            break;
        int depth = 0;
        if (marker->indent == 0) {
            if (marker->isNumbered != isNumbered)
                break;
        } else {
            while (depth < indents.size() && marker->indent >= indents[depth] + 2)
                ++depth;
            if (depth == 0)
                break;
            depth = qMin(depth, markdown::maxListDepth); // deeper ones stay beside the deepest
        }
        indents.resize(depth);
        indents.append(marker->indent);
        items.append({ lines[j].mid(marker->textStart), depth, marker->isNumbered });
    }
    blocks.append(isNumbered ? MarkdownBlock::numberedList(items)
                             : MarkdownBlock::bulletList(items));
    return j;
}

bool isHeading(QStringView line)
{
    return line.startsWith(u"# ") || line.startsWith(u"## ") || line.startsWith(u"### ");
}

// The text inside all the quote markers of a line.
QStringView quotedText(QStringView line)
{
    for (qsizetype marker = markdown::quoteMarkerLength(line); marker >= 0;
         marker = markdown::quoteMarkerLength(line))
        line = line.mid(marker);
    return line;
}

// A paragraph in a quote goes on in a following line without a marker (a lazy continuation, as
// CommonMark has it), unless that line is blank or opens a block of its own.
bool continuesLazily(QStringView previous, QStringView line, bool inFence)
{
    const QStringView text = quotedText(previous);
    const QStringView trimmedText = markdown::trimmedLine(text);
    if (inFence || trimmedText.isEmpty() || trimmedText.startsWith(fence) || isHeading(text))
        return false;
    const QStringView trimmed = markdown::trimmedLine(line);
    return !trimmed.isEmpty() && !trimmed.startsWith(fence) && !isHeading(line)
        && !markdown::listItemMarker(line);
}

// The lines of a quote without their markers are read again as blocks, one quote deeper.
qsizetype collectQuote(const QStringList &lines, qsizetype i, int quoteDepth,
                       QList<MarkdownBlock> &blocks)
{
    QStringList content;
    bool inFence = false; // in a fenced block of the innermost quote
    qsizetype j = i;
    for (; j < lines.size(); ++j) {
        const qsizetype marker = markdown::quoteMarkerLength(lines[j]);
        if (marker >= 0)
            content.append(lines[j].mid(marker));
        else if (continuesLazily(content.last(), lines[j], inFence))
            content.append(lines[j]);
        else
            break;
        if (markdown::trimmedLine(quotedText(content.last())).startsWith(fence))
            inFence = !inFence;
    }
    QList<MarkdownBlock> children;
    parseLines(content, 0, children, nullptr, quoteDepth + 1);
    blocks.append(MarkdownBlock::quote(children));
    return j;
}

void parseLines(const QStringList &lines, qsizetype start, QList<MarkdownBlock> &blocks,
                QList<markdown::ParseCheckpoint> *checkpoints, int quoteDepth)
{
    qsizetype i = start;
    while (i < lines.size()) {
        if (checkpoints)
            checkpoints->append({ i, blocks.size() });
        const QString &line = lines[i];
        const QStringView trimmed = markdown::trimmedLine(line);
        if (startsTable(lines, i, trimmed)) {
            i = collectTable(lines, i, blocks);
        } else if (trimmed.startsWith(fence)) {
            i = collectFencedBlock(lines, i, trimmed, quoteDepth, blocks);
        } else if (line.startsWith(u"# ")) {
            blocks.append(MarkdownBlock::heading(1, line.mid(2)));
            ++i;
        } else if (line.startsWith(u"## ")) {
            blocks.append(MarkdownBlock::heading(2, line.mid(3)));
            ++i;
        } else if (line.startsWith(u"### ")) {
            blocks.append(MarkdownBlock::heading(3, line.mid(4)));
            ++i;
        } else if (startsBulletItem(line)) {
            i = collectList(lines, i, MarkdownBlock::Kind::bulletList, blocks);
        } else if (markdown::numberedItemMarkerLength(line) >= 0) {
            i = collectList(lines, i, MarkdownBlock::Kind::numberedList, blocks);
        } else if (quoteDepth < markdown::maxQuoteDepth && markdown::quoteMarkerLength(line) >= 0) {
            i = collectQuote(lines, i, quoteDepth, blocks);
        } else if (trimmed.isEmpty()) {
            ++i;
        } else {
            blocks.append(MarkdownBlock::paragraph(line));
            ++i;
        }
    }
}

} // namespace

namespace markdown {

void parseMarkdownLines(const QStringList &lines, qsizetype start, QList<MarkdownBlock> &blocks,
                        QList<ParseCheckpoint> *checkpoints)
{
    parseLines(lines, start, blocks, checkpoints, 0);
}

} // namespace markdown

QList<MarkdownBlock> parseMarkdownContent(const QString &markdown)
{
    QList<MarkdownBlock> blocks;
    markdown::parseMarkdownLines(markdown.split(u'\n'), 0, blocks);
    return blocks;
}

MarkdownBlock parseTable(const QStringList &lines)
{
    QStringList kept;
    for (const QString &line : lines) {
        if (!markdown::matchesSeparatorPattern(markdown::trimmedLine(line)))
            kept.append(line);
    }
    if (kept.isEmpty())
        return MarkdownBlock::table({}, {});
    QList<QStringList> rows;
    for (qsizetype r = 1; r < kept.size(); ++r)
        rows.append(parseTableRow(kept[r]));
    return MarkdownBlock::table(parseTableRow(kept.first()), rows);
}

QStringList parseTableRow(const QString &line)
{
    QStringView rest = markdown::trimmedLine(line);
    if (rest.startsWith(u'|'))
        rest = rest.mid(1);
    if (rest.endsWith(u'|'))
        rest.chop(1);
    QStringList cells;
    for (const QStringView cell : rest.split(u'|'))
        cells.append(cell.toString());
    return cells;
}
