#include "services/VersionNumber.h"

#include <QRegularExpression>

namespace {

constexpr qsizetype maximumTextLength = 64;

std::strong_ordering comparePreReleaseIdentifier(const QString &a, const QString &b)
{
    bool aIsNumber = false;
    bool bIsNumber = false;
    const quint64 aNumber = a.toULongLong(&aIsNumber);
    const quint64 bNumber = b.toULongLong(&bIsNumber);
    if (aIsNumber && bIsNumber)
        return aNumber <=> bNumber;
    if (aIsNumber != bIsNumber)
        return aIsNumber ? std::strong_ordering::less : std::strong_ordering::greater;
    const int order = QString::compare(a, b, Qt::CaseSensitive);
    return order <=> 0;
}

} // namespace

std::optional<VersionNumber> VersionNumber::parse(const QString &text)
{
    static const QRegularExpression form(QStringLiteral(
        R"(^[vV]?(\d{1,9}(?:\.\d{1,9}){0,3})(?:-([0-9A-Za-z-]+(?:\.[0-9A-Za-z-]+)*))?)"
        R"((?:\+[0-9A-Za-z.-]+)?$)"));
    if (text.size() > maximumTextLength)
        return std::nullopt;
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    VersionNumber version;
    version.m_text = text;
    for (const QString &part : match.captured(1).split(QLatin1Char('.')))
        version.m_numbers.append(part.toUInt());
    while (version.m_numbers.size() > 1 && version.m_numbers.last() == 0)
        version.m_numbers.removeLast();
    if (match.hasCaptured(2))
        version.m_preRelease = match.captured(2).split(QLatin1Char('.'));
    return version;
}

std::strong_ordering operator<=>(const VersionNumber &a, const VersionNumber &b)
{
    const qsizetype length = std::max(a.m_numbers.size(), b.m_numbers.size());
    for (qsizetype i = 0; i < length; ++i) {
        const quint32 left = a.m_numbers.value(i, 0);
        const quint32 right = b.m_numbers.value(i, 0);
        if (left != right)
            return left <=> right;
    }
    if (a.m_preRelease.isEmpty() || b.m_preRelease.isEmpty())
        return a.m_preRelease.isEmpty() <=> b.m_preRelease.isEmpty();
    const qsizetype identifiers = std::min(a.m_preRelease.size(), b.m_preRelease.size());
    for (qsizetype i = 0; i < identifiers; ++i) {
        const auto order = comparePreReleaseIdentifier(a.m_preRelease[i], b.m_preRelease[i]);
        if (order != std::strong_ordering::equal)
            return order;
    }
    return a.m_preRelease.size() <=> b.m_preRelease.size();
}
