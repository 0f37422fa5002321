#pragma once

#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class QWidget;

// Building blocks the actions window and its sheets share.
namespace SettingsParts {

// The header band: `title` in semibold and a close button at the right that calls `onClose`.
QWidget *header(const QString &title, std::function<void()> onClose, QWidget *parent);
// A section's first line: medium weight, secondary colour.
QLabel *sectionLabel(const QString &text, QWidget *parent);
// A push button of the small control size.
QPushButton *smallButton(const QString &text, QWidget *parent);
// A wrapping line in the warning colour, hidden while it has no text.
QLabel *warningLabel(QWidget *parent);

} // namespace SettingsParts
