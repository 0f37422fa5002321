#include "views/markdown/ListBlockView.h"

#include "views/markdown/InlineMarkdown.h"
#include "views/markdown/OmissionNote.h"
#include "views/markdown/StyledTextLabel.h"
#include "views/widgets/DesktopStyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Disc, circle, then square for bullets under bullets, as browsers draw them.
QString bullet(int bulletsAbove)
{
    return bulletsAbove == 0 ? QStringLiteral("\u2022")
        : bulletsAbove == 1  ? QStringLiteral("\u25e6")
                             : QStringLiteral("\u25aa");
}

} // namespace

ListBlockView::ListBlockView(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_note(new OmissionNote(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(4);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Neither the list nor its rows draw anything themselves: a growing last item repaints
    // only what is new below it.
    setAttribute(Qt::WA_StaticContents);
    m_layout->addWidget(m_note);
}

void ListBlockView::setItems(const QList<MarkdownListItem> &items)
{
    // The latest item at each depth down to the current one: its number and where its text
    // begins, which is where the items nested under it start.
    struct Level
    {
        bool isNumbered;
        int number;
        int textStart;
    };
    QList<Level> levels;
    const qsizetype shown = qMin<qsizetype>(items.size(), maxShownItems);
    for (qsizetype row = 0; row < shown; ++row) {
        const MarkdownListItem &item = items[row];
        const bool isNew = row == m_rows.size();
        if (isNew) {
            m_rows.append(createRow());
            m_layout->insertWidget(int(row), m_rows.last().widget); // above the note
        }
        // An item at most one level below the one before it, whatever it says.
        const int depth = qBound(0, item.depth, int(levels.size()));
        levels.resize(depth + 1, { item.isNumbered, 0, 0 });
        Level &level = levels[depth];
        level.number = level.isNumbered == item.isNumbered ? level.number + 1 : 1;
        level.isNumbered = item.isNumbered;
        const int indent = depth == 0 ? 0 : levels[depth - 1].textStart;
        const QString marker = item.isNumbered
            ? QString::number(level.number) + u'.'
            : bullet(int(std::count_if(levels.cbegin(), levels.cbegin() + depth,
                                       [](const Level &above) { return !above.isNumbered; })));
        level.textStart = showMarker(m_rows[row], item, marker, indent);
        if (isNew || item.text != m_items[row].text)
            m_rows[row].text->setRuns(parseInlineMarkdown(item.text));
        // A hidden list shows its rows with itself, at its width; shown now, a row would lay
        // its text out at a default width first.
        if (isNew && isVisible())
            m_rows.last().widget->show();
    }
    while (m_rows.size() > shown)
        delete m_rows.takeLast().widget;
    m_items = items;
    m_note->setNote(items.size() > shown ? OmissionNote::firstShown(shown, items.size(),
                                                                    OmissionNote::Omitted::items)
                                         : QString());
}

int ListBlockView::showMarker(Row &row, const MarkdownListItem &item, const QString &text,
                              int indent)
{
    QLabel *marker = row.marker;
    if (marker->text() != text)
        marker->setText(text);
    if (item.isNumbered) {
        marker->setFixedWidth(numberColumnWidth);
        marker->setAlignment(Qt::AlignRight | Qt::AlignTop);
    } else {
        marker->setMinimumWidth(0);
        marker->setMaximumWidth(QWIDGETSIZE_MAX);
        marker->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    row.indent = indent;
    applyIndent(row);
    const int markerWidth = item.isNumbered ? numberColumnWidth : marker->sizeHint().width();
    return indent + markerWidth + markerSpacing;
}

void ListBlockView::applyIndent(const Row &row)
{
    // A box layout keeps its margins where they are set, whatever its direction.
    const bool leftToRight = layoutDirection() == Qt::LeftToRight;
    row.widget->layout()->setContentsMargins(leftToRight ? row.indent : 0, 0,
                                             leftToRight ? 0 : row.indent, 0);
}

void ListBlockView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LayoutDirectionChange) {
        for (const Row &row : std::as_const(m_rows))
            applyIndent(row);
    }
    QWidget::changeEvent(event);
}

ListBlockView::Row ListBlockView::createRow()
{
    auto *widget = new QWidget(this);
    widget->setAttribute(Qt::WA_StaticContents);
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(markerSpacing);
    auto *marker = new QLabel(widget);
    marker->setFont(DesktopStyle::systemFont(13));
    auto *text = new StyledTextLabel(widget);
    text->setBaseFont(DesktopStyle::systemFont(13));
    layout->addWidget(marker, 0, Qt::AlignTop);
    layout->addWidget(text, 1);
    return { widget, marker, text };
}
