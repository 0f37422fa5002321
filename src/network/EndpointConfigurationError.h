#pragma once

#include <QString>

#include <stdexcept>

// The chat service settings cannot be used (for example a plain http:// URL to another
// computer). Every request fails with this error until the settings are corrected, so the
// text never goes to a server the user did not choose.
class EndpointConfigurationError : public std::runtime_error
{
public:
    explicit EndpointConfigurationError(const QString &description)
        : std::runtime_error(description.toStdString())
    { }
};
