#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// Building blocks the actions window and its dialogs share.
namespace SettingsParts {

// A section's first line: medium weight, secondary colour.
QLabel *sectionLabel(const QString &text, QWidget *parent);
// A push button of the small control size; Return presses it while it has the focus.
QPushButton *smallButton(const QString &text, QWidget *parent);
// A wrapping line in the warning colour, hidden while it has no text.
QLabel *warningLabel(QWidget *parent);

} // namespace SettingsParts
