#include "services/settings/SettingsFile.h"

#include "services/settings/DurableFile.h"
#include "utilities/Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include <memory>
#include <optional>

namespace {

const QByteArray newFileHeader = "# Brimlark settings: one \"key = value\" per line.";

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

QList<QByteArray> splitLines(const QByteArray &content)
{
    QList<QByteArray> lines = content.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the final line feed
    return lines;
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

// Another instance writes for a few milliseconds; one that holds the lock longer hangs.
constexpr int lockTimeoutMilliseconds = 5000;

// Keeps other instances of the program from writing between our read and our write. A holder
// that died (kill -9) leaves a stale lock, which QLockFile recognises by its process id. When no
// lock file can be made (a full disk, a folder we may not write), the write goes ahead unlocked
// and fails with the system's own reason.
std::unique_ptr<QLockFile> lockFor(const QString &filePath, QString &error)
{
    const QString folder = QFileInfo(filePath).absolutePath();
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("the folder %1 cannot be created").arg(folder);
        return nullptr;
    }
    auto lock = std::make_unique<QLockFile>(filePath + QStringLiteral(".lock"));
    if (lock->tryLock(lockTimeoutMilliseconds) || lock->error() != QLockFile::LockFailedError)
        return lock;
    qint64 pid = 0;
    lock->getLockInfo(&pid, nullptr, nullptr);
    error = QStringLiteral("another Brimlark (process %1) keeps it locked").arg(pid);
    return nullptr;
}

} // namespace

SettingsFile::SettingsFile(const QString &filePath)
    : m_filePath(filePath)
{
    QList<QByteArray> lines;
    const QString error = readLines(lines);
    if (error.isEmpty()) {
        m_values = valuesOf(lines);
        return;
    }
    m_readError =
        QCoreApplication::translate("SettingsFile", "The settings file %1 cannot be read: %2.")
            .arg(m_filePath, error);
    qCWarning(lcSettings).noquote()
        << QStringLiteral("Failed to read the settings file %1: %2. It is left as it is, and "
                          "nothing is sent to a chat service until Brimlark can read it.")
               .arg(m_filePath, error);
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
    if (m_updateDepth == 0)
        writePendingValues({});
}

void SettingsFile::update(const std::function<void()> &changes)
{
    // Values based on a file we could not read never replace it; that was reported once, when
    // it was read.
    if (m_updateDepth > 0 || !m_readError.isEmpty()) {
        changes();
        return;
    }
    writePendingValues(changes);
}

void SettingsFile::writePendingValues(const std::function<void()> &changes)
{
    if (!m_readError.isEmpty() || (!changes && m_pendingValues.isEmpty()))
        return;
    QString error;
    const std::unique_ptr<QLockFile> lock = lockFor(m_filePath, error);
    QList<QByteArray> lines;
    if (error.isEmpty())
        error = readLines(lines);
    if (error.isEmpty()) {
        // Decide on what is stored now; values that did not reach the file yet still count.
        m_values = valuesOf(lines);
        m_values.insert(m_pendingValues);
    }
    if (changes) {
        ++m_updateDepth;
        changes();
        --m_updateDepth;
    }
    if (error.isEmpty() && !m_pendingValues.isEmpty())
        error = commitPendingValues(lines);
    if (lock && lock->isLocked())
        DurableFile::removeLeftovers(m_filePath); // of writers killed part way
    if (!error.isEmpty())
        qCWarning(lcSettings).noquote()
            << QStringLiteral("Failed to write the settings file %1: %2").arg(m_filePath, error);
}

QString SettingsFile::readLines(QList<QByteArray> &lines) const
{
    const DurableFile::ReadResult file = DurableFile::read(m_filePath, maximumFileSize);
    if (!file.error.isEmpty())
        return file.error;
    lines = splitLines(file.content);
    return {};
}

QString SettingsFile::commitPendingValues(QList<QByteArray> lines)
{
    // Start from what is on disk now, so hand edits made since the last read survive.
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

    if (const QString error = DurableFile::replace(m_filePath, merged.join('\n') + '\n');
        !error.isEmpty())
        return error;
    m_pendingValues.clear();
    m_values = valuesOf(merged);
    return {};
}
