#pragma once

#include <QString>

class QLabel;
class QWidget;

// Small building blocks the two API key dialogs share.
namespace APIKeyDialogParts {

// A wrapping, centred label in the secondary colour at `size` points.
QLabel *secondaryText(const QString &text, qreal size, QWidget *parent);

} // namespace APIKeyDialogParts
