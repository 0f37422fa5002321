#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QUrl;
class QWidget;

// Small building blocks the two API key dialogs share.
namespace APIKeyDialogParts {

// A wrapping, centred label in the secondary colour at `size` points.
QLabel *secondaryText(const QString &text, qreal size, QWidget *parent);
// A button drawn as a link that opens `url` in the default browser: unlike a link in a label it
// takes an access key, and the focus from Tab.
QPushButton *linkButton(const QString &text, const QUrl &url, qreal size, QWidget *parent);

} // namespace APIKeyDialogParts
