#pragma once

#include "services/PreferencesStore.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

// The user's settings file, by default $XDG_CONFIG_HOME/brimlark/brimlark.conf.
//
// Format: UTF-8 text, one `key = value` per line, meant to be edited by hand as well. Blank lines
// and lines starting with `#` or `;` are comments; any other line without `=` is ignored. Blanks
// around keys and values do not count, and when a key appears twice the first one counts. A value
// that starts and ends with a double quote is read with the escapes \\ \" \n \r \t and \xHH; the
// program writes a value in that form only when it needs it (line breaks, control characters,
// outer blanks, bytes that are not UTF-8), otherwise as it is. Booleans are `true` or `false`.
// Example:
//
//     apiBaseURL = https://api.openai.com
//     caCertificates = /etc/ssl/certs/company-ca.pem
//     hasInitializedDefaultActions = true
//     customActions = [{"hotkey":{"keyCode":14,"modifiers":655360},"id":"...",...}]
//
// Every change is written at once and atomically (a temporary file renamed over the old one), so
// a crash or a full disk leaves the previous file intact. Each write reads the file again and
// changes only the lines of the keys the program set, so keys, comments and order edited by hand
// are kept. A failed write is reported on standard output; the value stays in memory and goes
// out again with the next write.
class SettingsFile : public PreferencesStore
{
public:
    explicit SettingsFile(const QString &filePath);

    // $XDG_CONFIG_HOME/brimlark/brimlark.conf, or ~/.config/brimlark/brimlark.conf when
    // XDG_CONFIG_HOME is unset, empty or not an absolute path.
    static QString defaultFilePath();

    QString filePath() const { return m_filePath; }

    std::optional<QByteArray> data(const QString &key) const override;
    void setData(const QString &key, const QByteArray &value) override;

    bool boolValue(const QString &key) const override;
    void setBoolValue(const QString &key, bool value) override;

    std::optional<QString> stringValue(const QString &key) const override;

private:
    void setValue(const QString &key, const QByteArray &value);
    // Reads the file into `lines`; false (and a log line) when it exists but cannot be read.
    bool readLines(QList<QByteArray> &lines) const;
    void writePendingValues();

    QString m_filePath;
    QMap<QByteArray, QByteArray> m_values;
    // Values set by the program that have not reached the file yet.
    QMap<QByteArray, QByteArray> m_pendingValues;
};
