#pragma once

#include "services/LoginItemService.h"

// The login item as an XDG autostart entry,
// $XDG_CONFIG_HOME/autostart/org.brimlark.Brimlark.desktop, which every freedesktop session (GNOME,
// KDE Plasma, Xfce, LXQt, ...) starts at login. Its Exec line runs the given program, quoted as the
// desktop-entry format requires.
class XdgAutostartLoginItem : public LoginItemService
{
public:
    static constexpr auto entryFileName = "org.brimlark.Brimlark.desktop";

    // `programPath`: the absolute path of the program to start; `configHome` empty: the user's
    // $XDG_CONFIG_HOME (or ~/.config).
    explicit XdgAutostartLoginItem(const QString &programPath, const QString &configHome = {});

    QString entryPath() const { return m_entryPath; }

    Status status() const override;
    std::optional<QString> registerLoginItem() override;
    std::optional<QString> unregisterLoginItem() override;

    // The value of an Exec key that runs `program` with no arguments; none when the path
    // cannot be written there (a control character, or not absolute).
    static std::optional<QString> execValue(const QString &program);

private:
    QString m_programPath;
    QString m_entryPath;
};
