#include "views/popup/PopupText.h"

#include <algorithm>

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <memory>

namespace {
constexpr int maximumCharacters = 100;

// Qt 6.4's QTextBoundaryFinder splits clusters that mix emoji with Indic scripts wrongly, so
// the clusters are counted with ICU's character break iterator.
std::unique_ptr<icu::BreakIterator> characterBreakIterator()
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> iterator(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status))
        return nullptr;
    return iterator;
}
} // namespace

QString truncatedOriginalText(const QString &originalText)
{
    // Fewer code units than the limit can never hold more clusters than the limit.
    if (originalText.size() <= maximumCharacters)
        return originalText;

    const std::unique_ptr<icu::BreakIterator> iterator = characterBreakIterator();
    if (!iterator) {
        // Without ICU data, fall back to code points rather than cutting a surrogate pair.
        const QList<uint> codePoints = originalText.toUcs4();
        if (codePoints.size() <= maximumCharacters)
            return originalText;
        return QString::fromUcs4(reinterpret_cast<const char32_t *>(codePoints.constData()),
                                 maximumCharacters)
            + QStringLiteral("...");
    }

    // A read-only alias: the iterator keeps a reference to it while this function runs.
    const icu::UnicodeString text(false, originalText.utf16(), int32_t(originalText.size()));
    iterator->setText(text);
    iterator->first();
    int clusters = 0;
    int32_t cut = 0;
    for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE; end = iterator->next()) {
        ++clusters;
        if (clusters == maximumCharacters)
            cut = end;
        else if (clusters > maximumCharacters)
            return originalText.left(cut) + QStringLiteral("...");
    }
    return originalText;
}

QString allContent(const QList<ConversationMessage> &conversation)
{
    QString content;
    for (const ConversationMessage &message : conversation) {
        if (message.role() == QLatin1String("assistant"))
            content += message.content() + QStringLiteral("\n\n");
    }
    return content.trimmed();
}

bool hasReplacement(const QList<ConversationMessage> &conversation)
{
    if (conversation.isEmpty() || conversation.last().role() != QLatin1String("assistant"))
        return false;
    const QString &answer = conversation.last().content();
    return std::any_of(answer.cbegin(), answer.cend(), [](QChar c) { return !c.isSpace(); });
}

QString replacementText(const QList<ConversationMessage> &conversation, const QString &selection)
{
    if (!hasReplacement(conversation))
        return {};
    const QString answer = conversation.last().content().trimmed();
    qsizetype start = 0;
    while (start < selection.size() && selection.at(start).isSpace())
        ++start;
    qsizetype end = selection.size();
    while (end > start && selection.at(end - 1).isSpace())
        --end;
    return selection.left(start) + answer + selection.sliced(end);
}
