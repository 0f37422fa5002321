#pragma once

#include <QWidget>

#include <functional>

// The about window's content: the icon, the name, the version and what the program does, with a
// "Close" button, the default one of the dialog it is in (Return).
class AboutView : public QWidget
{
    Q_OBJECT
public:
    explicit AboutView(std::function<void()> onClose = {}, QWidget *parent = nullptr);

    // What the program does, in one paragraph.
    static QString descriptionText();
    // "Version " and the application's version, or "Version Unknown" without one.
    static QString versionText();
};
