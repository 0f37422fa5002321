#pragma once

#include "services/settings/PreferencesStore.h"

#include <QHash>
#include <QVariant>

// Preferences held in memory, for tests that need a store but not its file.
class InMemoryPreferencesStore : public PreferencesStore
{
public:
    std::optional<QByteArray> data(const QString &key) const override
    {
        if (!m_values.contains(key))
            return std::nullopt;
        return m_values.value(key).toByteArray();
    }
    void setData(const QString &key, const QByteArray &value) override { m_values[key] = value; }

    bool boolValue(const QString &key) const override { return m_values.value(key).toBool(); }
    void setBoolValue(const QString &key, bool value) override { m_values[key] = value; }

    std::optional<QString> stringValue(const QString &key) const override
    {
        if (!m_values.contains(key))
            return std::nullopt;
        return m_values.value(key).toString();
    }
    void setStringValue(const QString &key, const QString &value) { m_values[key] = value; }

private:
    QHash<QString, QVariant> m_values;
};
