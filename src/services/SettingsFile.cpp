#include "services/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>
#include <optional>

namespace {

const QByteArray newFileHeader = "# Brimlark settings: one \"key = value\" per line.";

void logLine(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

QByteArray trimmedBlanks(const QByteArray &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

struct Entry
{
    QByteArray key;
    QByteArray rawValue;
};

// A `key = value` line; none for comments, blank lines and lines without `=`.
std::optional<Entry> parseLine(const QByteArray &line)
{
    const QByteArray trimmed = trimmedBlanks(line);
    if (trimmed.isEmpty() || trimmed.startsWith('#') || trimmed.startsWith(';'))
        return std::nullopt;
    const qsizetype equals = trimmed.indexOf('=');
    if (equals <= 0)
        return std::nullopt;
    return Entry { trimmedBlanks(trimmed.left(equals)), trimmedBlanks(trimmed.mid(equals + 1)) };
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A quoted value with its escapes resolved; anything else (also a quote that is not closed
// exactly at the end) is taken as it stands, so a hand-written value never gets lost.
QByteArray decodeValue(const QByteArray &raw)
{
    if (raw.size() < 2 || !raw.startsWith('"'))
        return raw;
    QByteArray value;
    for (qsizetype i = 1; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '"')
            return i == raw.size() - 1 ? value : raw;
        if (c != '\\' || i + 1 == raw.size()) {
            value += c;
            continue;
        }
        const char escaped = raw[++i];
        switch (escaped) {
        case 'n':
            value += '\n';
            break;
        case 'r':
            value += '\r';
            break;
        case 't':
            value += '\t';
            break;
        case '\\':
        case '"':
            value += escaped;
            break;
        case 'x': {
            const int high = i + 2 < raw.size() ? hexDigit(raw[i + 1]) : -1;
            const int low = i + 2 < raw.size() ? hexDigit(raw[i + 2]) : -1;
            if (high >= 0 && low >= 0) {
                value += static_cast<char>(high * 16 + low);
                i += 2;
            } else {
                value += "\\x";
            }
            break;
        }
        default:
            value += '\\';
            value += escaped;
        }
    }
    return raw; // the closing quote is missing
}

bool isValidUtf8(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

QByteArray encodeValue(const QByteArray &value)
{
    const bool validUtf8 = isValidUtf8(value);
    bool plain = validUtf8 && !value.startsWith('"')
        && (value.isEmpty() || (!isBlank(value.front()) && !isBlank(value.back())));
    for (const char c : value)
        plain = plain && static_cast<unsigned char>(c) >= 0x20 && c != 0x7F;
    if (plain)
        return value;

    QByteArray quoted = "\"";
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\\':
            quoted += "\\\\";
            break;
        case '"':
            quoted += "\\\"";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\r':
            quoted += "\\r";
            break;
        case '\t':
            quoted += "\\t";
            break;
        default:
            if (byte < 0x20 || byte == 0x7F || (byte >= 0x80 && !validUtf8))
                quoted += "\\x" + QByteArray::number(byte, 16).rightJustified(2, '0');
            else
                quoted += c;
        }
    }
    return quoted + '"';
}

QByteArray entryLine(const QByteArray &key, const QByteArray &value)
{
    return value.isEmpty() ? key + " =" : key + " = " + encodeValue(value);
}

QMap<QByteArray, QByteArray> valuesOf(const QList<QByteArray> &lines)
{
    QMap<QByteArray, QByteArray> values;
    for (const QByteArray &line : lines) {
        if (const std::optional<Entry> entry = parseLine(line);
            entry && !values.contains(entry->key))
            values.insert(entry->key, decodeValue(entry->rawValue));
    }
    return values;
}

} // namespace

SettingsFile::SettingsFile(const QString &filePath)
    : m_filePath(filePath)
{
    QList<QByteArray> lines;
    if (readLines(lines))
        m_values = valuesOf(lines);
}

QString SettingsFile::defaultFilePath()
{
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty() || !QDir::isAbsolutePath(configHome))
        configHome = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(configHome + QStringLiteral("/brimlark/brimlark.conf"));
}

std::optional<QByteArray> SettingsFile::data(const QString &key) const
{
    const auto found = m_values.constFind(key.toUtf8());
    if (found == m_values.cend())
        return std::nullopt;
    return *found;
}

void SettingsFile::setData(const QString &key, const QByteArray &value)
{
    setValue(key, value);
}

bool SettingsFile::boolValue(const QString &key) const
{
    const QByteArray value = m_values.value(key.toUtf8()).toLower();
    return value == "true" || value == "yes" || value == "on" || value == "1";
}

void SettingsFile::setBoolValue(const QString &key, bool value)
{
    setValue(key, value ? QByteArrayLiteral("true") : QByteArrayLiteral("false"));
}

std::optional<QString> SettingsFile::stringValue(const QString &key) const
{
    const std::optional<QByteArray> value = data(key);
    if (!value)
        return std::nullopt;
    return QString::fromUtf8(*value);
}

void SettingsFile::setValue(const QString &key, const QByteArray &value)
{
    m_values.insert(key.toUtf8(), value);
    m_pendingValues.insert(key.toUtf8(), value);
    writePendingValues();
}

bool SettingsFile::readLines(QList<QByteArray> &lines) const
{
    QFile file(m_filePath);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        logLine(QStringLiteral("Failed to read the settings file %1: %2")
                    .arg(m_filePath, file.errorString()));
        return false;
    }
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        logLine(QStringLiteral("Failed to read the settings file %1: %2")
                    .arg(m_filePath, file.errorString()));
        return false;
    }
    lines = content.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the final line feed
    return true;
}

void SettingsFile::writePendingValues()
{
    // Start from what is on disk now, so hand edits made since the last read survive. A file
    // that exists but cannot be read is never replaced.
    QList<QByteArray> lines;
    if (!readLines(lines))
        return;
    if (lines.isEmpty())
        lines.append(newFileHeader);

    QMap<QByteArray, QByteArray> remaining = m_pendingValues;
    QList<QByteArray> merged;
    for (const QByteArray &line : std::as_const(lines)) {
        const std::optional<Entry> entry = parseLine(line);
        if (!entry || !m_pendingValues.contains(entry->key)) {
            merged.append(line);
        } else if (remaining.contains(entry->key)) {
            merged.append(entryLine(entry->key, remaining.take(entry->key)));
        }
        // Later duplicates of a key the program set are dropped: only the first counts.
    }
    for (auto it = remaining.cbegin(); it != remaining.cend(); ++it)
        merged.append(entryLine(it.key(), it.value()));

    const QString folder = QFileInfo(m_filePath).absolutePath();
    if (!QDir().mkpath(folder)) {
        logLine(QStringLiteral("Failed to write the settings file %1: the folder %2 cannot be "
                               "created")
                    .arg(m_filePath, folder));
        return;
    }
    // Written to a temporary file and renamed over the old one only when all of it is on disk.
    // A full disk shows as a short write first, which QSaveFile would commit as it is: keep
    // writing until the system names the error.
    const QByteArray content = merged.join('\n') + '\n';
    QSaveFile file(m_filePath);
    qint64 written = 0;
    if (file.open(QIODevice::WriteOnly)) {
        while (written < content.size()) {
            const qint64 chunk =
                file.write(content.constData() + written, content.size() - written);
            if (chunk <= 0)
                break;
            written += chunk;
        }
    }
    if (written < content.size() || !file.commit()) {
        logLine(QStringLiteral("Failed to write the settings file %1: %2")
                    .arg(m_filePath, file.errorString()));
        file.cancelWriting();
        return;
    }
    m_pendingValues.clear();
    m_values = valuesOf(merged);
}
