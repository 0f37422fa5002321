#include "views/markdown/InlineMarkdown.h"

#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <md4c.h>

namespace {

constexpr unsigned parserFlags = MD_FLAG_STRIKETHROUGH | MD_FLAG_NOHTML
    | MD_FLAG_NOINDENTEDCODEBLOCKS | MD_FLAG_PERMISSIVEURLAUTOLINKS;

bool isOuterBlank(QChar c)
{
    // What md4c strips from the ends of a paragraph (and the line breaks it would split at).
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f' || c == u'\r' || c == u'\n';
}

// md4c reads even a single line as a block: a line that opens a heading, quote, list, rule,
// fence or link reference definition gets its first marker character escaped.
QString escapeBlockOpener(const QString &line)
{
    static const QRegularExpression firstCharacterOpener(QStringLiteral(
        R"(^(?:#{1,6}(?:[ \t]|$)|>|[-+*](?:[ \t]|$)|(?:\*[ \t]*){3,}$|(?:-[ \t]*){3,}$)"
        R"(|(?:_[ \t]*){3,}$|`{3,}[^`]*$|~{3,}|\[(?:[^\\\[\]]|\\.){0,999}\]:))"));
    static const QRegularExpression orderedItem(
        QStringLiteral(R"(^[0-9]{1,9}(?=[.)](?:[ \t]|$)))"));
    if (firstCharacterOpener.match(line).hasMatch())
        return u'\\' + line;
    const QRegularExpressionMatch ordered = orderedItem.match(line);
    if (ordered.hasMatch()) {
        QString escaped = line;
        escaped.insert(ordered.capturedLength(), u'\\');
        return escaped;
    }
    return line;
}

QString decodeEntity(const QString &entity)
{
    if (entity.startsWith(u"&#")) {
        const bool hex = entity.size() > 2 && (entity[2] == u'x' || entity[2] == u'X');
        bool ok = false;
        const uint codePoint =
            QStringView(entity).mid(hex ? 3 : 2).chopped(1).toUInt(&ok, hex ? 16 : 10);
        if (!ok || codePoint == 0 || codePoint > 0x10FFFF || QChar::isSurrogate(codePoint))
            return QString(QChar::ReplacementCharacter);
        const char32_t character = codePoint;
        return QString::fromUcs4(&character, 1);
    }
    // Qt's HTML reader knows the named entities; an unknown name stays as written.
    return QTextDocumentFragment::fromHtml(entity).toPlainText();
}

QString decodeAttribute(const MD_ATTRIBUTE &attribute)
{
    QString decoded;
    for (int i = 0; attribute.substr_offsets[i] < attribute.size; ++i) {
        const MD_OFFSET begin = attribute.substr_offsets[i];
        const QString part =
            QString::fromUtf8(attribute.text + begin, attribute.substr_offsets[i + 1] - begin);
        switch (attribute.substr_types[i]) {
        case MD_TEXT_ENTITY:
            decoded += decodeEntity(part);
            break;
        case MD_TEXT_NULLCHAR:
            decoded += QChar::ReplacementCharacter;
            break;
        default:
            decoded += part;
        }
    }
    return decoded;
}

struct RunCollector
{
    QList<InlineRun> runs;
    int emphasis = 0;
    int strong = 0;
    int code = 0;
    int strikethrough = 0;
    QStringList links;
    int paragraphs = 0;
    bool unexpectedBlock = false;

    void append(const QString &text)
    {
        if (text.isEmpty())
            return;
        InlineRun::Styles styles;
        styles.setFlag(InlineRun::Style::emphasis, emphasis > 0);
        styles.setFlag(InlineRun::Style::strong, strong > 0);
        styles.setFlag(InlineRun::Style::code, code > 0);
        styles.setFlag(InlineRun::Style::strikethrough, strikethrough > 0);
        const QString link = links.isEmpty() ? QString() : links.last();
        if (!runs.isEmpty() && runs.last().styles == styles && runs.last().link == link)
            runs.last().text += text;
        else
            runs.append({ text, styles, link });
    }

    int *counterFor(MD_SPANTYPE type)
    {
        switch (type) {
        case MD_SPAN_EM:
            return &emphasis;
        case MD_SPAN_STRONG:
            return &strong;
        case MD_SPAN_CODE:
            return &code;
        case MD_SPAN_DEL:
            return &strikethrough;
        default:
            return nullptr;
        }
    }
};

// Autolinks give the address as written; give a scheme to those that lack one.
QString linkTarget(const QString &href)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    if (scheme.match(href).hasMatch())
        return href;
    if (href.contains(u'@') && !href.contains(u'/'))
        return QStringLiteral("mailto:") + href;
    return href;
}

int enterBlock(MD_BLOCKTYPE type, void *, void *userdata)
{
    auto *collector = static_cast<RunCollector *>(userdata);
    if (type == MD_BLOCK_P)
        ++collector->paragraphs;
    else if (type != MD_BLOCK_DOC)
        collector->unexpectedBlock = true;
    return 0;
}

int leaveBlock(MD_BLOCKTYPE, void *, void *)
{
    return 0;
}

int enterSpan(MD_SPANTYPE type, void *detail, void *userdata)
{
    auto *collector = static_cast<RunCollector *>(userdata);
    if (int *counter = collector->counterFor(type))
        ++*counter;
    else if (type == MD_SPAN_A)
        collector->links.append(
            linkTarget(decodeAttribute(static_cast<MD_SPAN_A_DETAIL *>(detail)->href)));
    else if (type == MD_SPAN_IMG) // shown as its description, linking to the image
        collector->links.append(
            linkTarget(decodeAttribute(static_cast<MD_SPAN_IMG_DETAIL *>(detail)->src)));
    return 0;
}

int leaveSpan(MD_SPANTYPE type, void *, void *userdata)
{
    auto *collector = static_cast<RunCollector *>(userdata);
    if (int *counter = collector->counterFor(type))
        --*counter;
    else if ((type == MD_SPAN_A || type == MD_SPAN_IMG) && !collector->links.isEmpty())
        collector->links.removeLast();
    return 0;
}

int text(MD_TEXTTYPE type, const MD_CHAR *text, MD_SIZE size, void *userdata)
{
    auto *collector = static_cast<RunCollector *>(userdata);
    const QString part = QString::fromUtf8(text, size);
    switch (type) {
    case MD_TEXT_NULLCHAR:
        collector->append(QString(QChar::ReplacementCharacter));
        break;
    case MD_TEXT_BR:
    case MD_TEXT_SOFTBR:
        collector->append(QStringLiteral("\n"));
        break;
    case MD_TEXT_ENTITY:
        collector->append(decodeEntity(part));
        break;
    default:
        collector->append(part);
    }
    return 0;
}

QList<InlineRun> plainRuns(const QString &text)
{
    if (text.isEmpty())
        return {};
    return { InlineRun { text, {}, {} } };
}

} // namespace

QString inlinePlainText(const QList<InlineRun> &runs)
{
    QString text;
    for (const InlineRun &run : runs)
        text += run.text;
    return text;
}

QList<InlineRun> parseInlineMarkdown(const QString &text)
{
    if (text.size() > maxStyledInlineLength)
        return plainRuns(text);
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isOuterBlank(text[begin]))
        ++begin;
    while (end > begin && isOuterBlank(text[end - 1]))
        --end;
    if (begin == end)
        return plainRuns(text);

    const QByteArray source = escapeBlockOpener(text.mid(begin, end - begin)).toUtf8();
    MD_PARSER parser {};
    parser.flags = parserFlags;
    parser.enter_block = enterBlock;
    parser.leave_block = leaveBlock;
    parser.enter_span = enterSpan;
    parser.leave_span = leaveSpan;
    parser.text = ::text;

    RunCollector collector;
    collector.append(text.left(begin));
    if (md_parse(source.constData(), MD_SIZE(source.size()), &parser, &collector) != 0
        || collector.unexpectedBlock || collector.paragraphs != 1)
        return plainRuns(text);
    collector.append(text.mid(end));
    return collector.runs;
}
