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

QString OmissionNote::firstShown(qsizetype shown, qsizetype total, const QString &what)
{
    const QLocale locale;
    return tr("Only the first %1 of %2 %3 are shown.")
        .arg(locale.toString(shown), locale.toString(total), what);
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
