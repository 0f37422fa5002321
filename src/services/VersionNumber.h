#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <compare>
#include <optional>

// A release version such as "1.4.2" or "2.0.0-beta.2": dot-separated numbers (missing ones count
// as 0, so "1.4" equals "1.4.0"), then an optional pre-release part after '-', which sorts before
// the release itself and is compared as Semantic Versioning compares it. A leading "v" and
// build metadata after '+' are allowed and do not count.
class VersionNumber
{
public:
    static std::optional<VersionNumber> parse(const QString &text);

    QString toString() const { return m_text; }

    friend std::strong_ordering operator<=>(const VersionNumber &, const VersionNumber &);
    friend bool operator==(const VersionNumber &a, const VersionNumber &b)
    {
        return (a <=> b) == std::strong_ordering::equal;
    }

private:
    QString m_text;
    QList<quint32> m_numbers;
    QStringList m_preRelease;
};
