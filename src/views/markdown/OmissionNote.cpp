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
    // From the surroundings' palette: our own keeps the colour it was given.
    const QPalette surroundings = parentWidget() ? parentWidget()->palette() : QPalette();
    const QColor color = DesktopStyle::secondaryText(surroundings);
    if (palette().color(QPalette::WindowText) == color)
        return;
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, color);
    setPalette(palette);
}

void OmissionNote::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        applyColor();
    QLabel::changeEvent(event);
}
