#pragma once

#include "services/settings/PreferencesStore.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>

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
// Every change is written at once and atomically (see DurableFile::replace), so a crash or a
// full disk leaves the previous file intact. Each write reads the file again and changes only
// the lines of the keys the program set, so keys, comments and order edited by hand are kept;
// a lock file beside it keeps other instances of the program out meanwhile. A failed write (a
// full disk, a read-only file) is logged; the value stays in memory and goes out again with the
// next write.
// A file that exists but cannot be read is reported once and never written for the rest of the
// run: what the program would write was not based on it.
//
// Not QSettings: it rewrites the whole file in its own order without the user's comments, and
// it reports failures only as a status to poll, which a failed flush of its save file never sets.
class SettingsFile : public PreferencesStore
{
public:
    // Larger files are refused rather than read.
    static constexpr qint64 maximumFileSize = 4 * 1024 * 1024;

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

    QString readError() const override { return m_readError; }
    void update(const std::function<void()> &changes) override;

private:
    void setValue(const QString &key, const QByteArray &value);
    // Locks and reads the file, runs `changes` (when given) on its values and writes the pending
    // values into it; a failure is logged.
    void writePendingValues(const std::function<void()> &changes);
    // Reads the file as it is on disk now; returns why that failed, or an empty string.
    QString readLines(QList<QByteArray> &lines) const;
    // Merges the pending values into `lines` and replaces the file by the result.
    QString commitPendingValues(QList<QByteArray> lines);

    QString m_filePath;
    QString m_readError;
    QMap<QByteArray, QByteArray> m_values;
    // Values set by the program that have not reached the file yet.
    QMap<QByteArray, QByteArray> m_pendingValues;
    int m_updateDepth = 0;
};
