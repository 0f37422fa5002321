#include "views/markdown/MarkdownPatterns.h"

#include <QChar>

#include <memory>
#include <unicode/regex.h>
#include <unicode/uchar.h>

namespace markdown {
namespace {

std::unique_ptr<icu::RegexPattern> compile(const char16_t *pattern)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(icu::UnicodeString(pattern), 0, status));
    Q_ASSERT(U_SUCCESS(status));
    return compiled;
}

const icu::RegexPattern &numberedItemPattern()
{
    static const auto pattern = compile(uR"(^\d+\. )");
    return *pattern;
}

// Matchers are stateful; one per thread and pattern, reset for every line.
icu::RegexMatcher &matcherFor(const icu::RegexPattern &pattern,
                              std::unique_ptr<icu::RegexMatcher> &slot)
{
    if (!slot) {
        UErrorCode status = U_ZERO_ERROR;
        slot.reset(pattern.matcher(status));
        Q_ASSERT(U_SUCCESS(status));
    }
    return *slot;
}

// Returns the end of the first match, or -1.
qsizetype findMatch(icu::RegexMatcher &matcher, QStringView line)
{
    // A read-only alias of the line: no copy.
    const icu::UnicodeString text(false, reinterpret_cast<const char16_t *>(line.utf16()),
                                  int32_t(line.size()));
    matcher.reset(text);
    UErrorCode status = U_ZERO_ERROR;
    if (!matcher.find(0, status) || U_FAILURE(status))
        return -1;
    const qsizetype end = matcher.end(status);
    matcher.reset(icu::UnicodeString()); // drop the reference to the caller's buffer
    return U_SUCCESS(status) ? end : -1;
}

// ICU's \s: the White_Space property. Every white space character is in the BMP.
bool isPatternSpace(QChar c)
{
    return u_isUWhiteSpace(UChar32(c.unicode()));
}

bool isTrimmable(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

} // namespace

QStringView trimmedLine(QStringView line)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && isTrimmable(line[begin]))
        ++begin;
    while (end > begin && isTrimmable(line[end - 1]))
        --end;
    return line.mid(begin, end - begin);
}

bool matchesSeparatorPattern(QStringView line)
{
    // One pass: the regex backtracks quadratically on a long run of dashes that is not a
    // separator. `[\|\s]*` cannot take ":" or "-", so it is the longest run of "|" and white
    // space; `:?-+:?` then needs "-" or ":-", and all that follows must be `[\|\s:-]*`. Line
    // terminators are white space, so `$` before a final one changes nothing.
    const auto isBarOrSpace = [](QChar c) { return c == u'|' || isPatternSpace(c); };
    qsizetype i = 0;
    while (i < line.size() && isBarOrSpace(line[i]))
        ++i;
    if (i < line.size() && line[i] == u':')
        ++i;
    if (i == line.size() || line[i] != u'-')
        return false;
    for (; i < line.size(); ++i) {
        if (line[i] != u'-' && line[i] != u':' && !isBarOrSpace(line[i]))
            return false;
    }
    return true;
}

qsizetype numberedItemMarkerLength(QStringView line)
{
    // The pattern starts with a decimal digit (the same ICU property as \d).
    if (line.isEmpty())
        return -1;
    char32_t first = line[0].unicode();
    if (line[0].isHighSurrogate() && line.size() > 1 && line[1].isLowSurrogate())
        first = QChar::surrogateToUcs4(line[0], line[1]);
    if (!u_isdigit(UChar32(first)))
        return -1;
    thread_local std::unique_ptr<icu::RegexMatcher> slot;
    return findMatch(matcherFor(numberedItemPattern(), slot), line);
}

qsizetype quoteMarkerLength(QStringView line)
{
    qsizetype i = 0;
    while (i < 3 && i < line.size() && line[i] == u' ')
        ++i;
    if (i == line.size() || line[i] != u'>')
        return -1;
    ++i;
    if (i < line.size() && (line[i] == u' ' || line[i] == u'\t'))
        ++i;
    return i;
}

std::optional<ListItemMarker> listItemMarker(QStringView line)
{
    ListItemMarker marker;
    qsizetype i = 0;
    for (; i < line.size() && (line[i] == u' ' || line[i] == u'\t'); ++i)
        marker.indent = line[i] == u' ' ? marker.indent + 1 : (marker.indent / 4 + 1) * 4;
    const QStringView rest = line.mid(i);
    if (rest.startsWith(u"- ") || rest.startsWith(u"* ")) {
        marker.textStart = i + 2;
        return marker;
    }
    const qsizetype numbered = numberedItemMarkerLength(rest);
    if (numbered < 0)
        return std::nullopt;
    marker.textStart = i + numbered;
    marker.isNumbered = true;
    return marker;
}

} // namespace markdown
