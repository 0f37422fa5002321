#pragma once

#include <QFlags>
#include <QList>
#include <QString>

// A stretch of inline text with one style, as read from inline Markdown.
struct InlineRun
{
    enum class Style { emphasis = 0x1, strong = 0x2, code = 0x4, strikethrough = 0x8 };
    Q_DECLARE_FLAGS(Styles, Style)

    QString text;
    Styles styles;
    QString link; // target of a link or autolink; empty when the run is no link

    bool operator==(const InlineRun &other) const = default;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(InlineRun::Styles)

// The text of the runs without their styling.
QString inlinePlainText(const QList<InlineRun> &runs);
