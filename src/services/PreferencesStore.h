#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The per-user key-value store behind the program's settings. A missing boolean reads as false.
class PreferencesStore
{
public:
    virtual ~PreferencesStore() = default;

    virtual std::optional<QByteArray> data(const QString &key) const = 0;
    virtual void setData(const QString &key, const QByteArray &value) = 0;

    virtual bool boolValue(const QString &key) const = 0;
    virtual void setBoolValue(const QString &key, bool value) = 0;

    virtual std::optional<QString> stringValue(const QString &key) const = 0;
};
