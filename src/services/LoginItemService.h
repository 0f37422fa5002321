#pragma once

#include <QString>

#include <optional>

// The desktop's registration of the program to start at login.
class LoginItemService
{
public:
    enum class Status {
        notRegistered,
        enabled,
        // Registered, but switched off in the desktop's own settings.
        disabledByUser,
    };

    virtual ~LoginItemService() = default;

    virtual Status status() const = 0;
    // Each gives the error's description on failure, none on success.
    virtual std::optional<QString> registerLoginItem() = 0;
    virtual std::optional<QString> unregisterLoginItem() = 0;
};
