#include "views/markdown/ListBlockView.h"

#include "views/markdown/InlineMarkdown.h"
#include "views/markdown/MarkdownStyle.h"
#include "views/markdown/OmissionNote.h"
#include "views/markdown/StyledTextLabel.h"
#include "views/widgets/DesktopStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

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
    m_layout->addWidget(m_note);
}

void ListBlockView::setItems(const QStringList &items)
{
    const qsizetype shown = qMin<qsizetype>(items.size(), maxShownItems);
    for (qsizetype row = 0; row < shown; ++row) {
        if (row == m_rows.size()) {
            m_rows.append(createRow(int(row)));
            m_layout->insertWidget(int(row), m_rows.last().widget); // above the note
            // A hidden list shows its rows with itself, at its width; shown now, a row would
            // lay its text out at a default width first.
            if (isVisible())
                m_rows.last().widget->show();
        } else if (items[row] == m_items[row]) {
            continue;
        }
        m_rows[row].text->setRuns(parseInlineMarkdown(items[row]));
    }
    while (m_rows.size() > shown)
        delete m_rows.takeLast().widget;
    m_items = items;
    m_note->setNote(items.size() > shown
                        ? OmissionNote::firstShown(shown, items.size(), tr("items"))
                        : QString());
}

ListBlockView::Row ListBlockView::createRow(int row)
{
    auto *widget = new QWidget(this);
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *marker = new QLabel(markerText(row), widget);
    marker->setFont(DesktopStyle::systemFont(13));
    configureMarker(marker);
    auto *text = new StyledTextLabel(widget);
    text->setBaseFont(DesktopStyle::systemFont(13));
    layout->addWidget(marker, 0, Qt::AlignTop);
    layout->addWidget(text, 1);
    return { widget, marker, text };
}
