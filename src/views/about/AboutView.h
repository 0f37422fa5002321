#pragma once

#include <QWidget>

#include <functional>

// The about window's content: the icon, the name, the version and what the program does, with a
// "Close" button, the default one of the dialog it is in (Return).
class AboutView : public QWidget
{
    Q_OBJECT
public:
    static inline const QString descriptionText = QStringLiteral(
        "A lightweight tray app that explains selected text or screen regions using AI. "
        "Supports custom actions with configurable hotkeys and prompts.");

    explicit AboutView(std::function<void()> onClose = {}, QWidget *parent = nullptr);

    // "Version " and the application's version, or "Version Unknown" without one.
    static QString versionText();
};
