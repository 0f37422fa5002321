#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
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

    // Why the stored values could not be read (they then all read as missing), naming the place
    // and the cause; empty when they were read or there are none yet.
    virtual QString readError() const { return {}; }

    // Runs `changes` on the values as they are stored now and stores everything it set in one
    // write, so that no crash and no other instance of the program comes between the reading and
    // the writing. A store held in memory only has nothing to guard.
    virtual void update(const std::function<void()> &changes) { changes(); }
};
