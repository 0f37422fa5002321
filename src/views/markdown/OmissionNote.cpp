#include "views/markdown/OmissionNote.h"

#include "views/widgets/DesktopStyle.h"

#include <QEvent>
#include <QLocale>

OmissionNote::OmissionNote(QWidget *parent)
    : QLabel(parent)
{
    setFont(DesktopStyle::systemFont(11));
    setWordWrap(true);
    setContentsMargins(0, 4, 0, 0);
    applyColor();
    hide();
}

void OmissionNote::setNote(const QString &text)
{
    if (text != this->text())
        setText(text);
    setVisible(!text.isEmpty());
}

QString OmissionNote::firstShown(qsizetype shown, qsizetype total, Omitted omitted)
{
    // Whole sentences, since the noun decides the words around it in other languages; both
    // counts are always more than one.
    const QString sentence = [omitted] {
        switch (omitted) {
        case Omitted::blocks:
            return tr("Only the first %1 of %2 blocks are shown.");
        case Omitted::items:
            return tr("Only the first %1 of %2 items are shown.");
        case Omitted::rows:
            return tr("Only the first %1 of %2 rows are shown.");
        case Omitted::columns:
            return tr("Only the first %1 of %2 columns are shown.");
        }
        Q_UNREACHABLE();
    }();
    const QLocale locale;
    return sentence.arg(locale.toString(shown), locale.toString(total));
}

void OmissionNote::applyColor()
{
    DesktopStyle::useSecondaryTextOfParent(*this);
}

void OmissionNote::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        applyColor();
    QLabel::changeEvent(event);
}
