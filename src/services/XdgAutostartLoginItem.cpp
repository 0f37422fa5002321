#include "services/XdgAutostartLoginItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// An entry larger than this is not ours; it is read no further.
constexpr qint64 maximumEntryBytes = 64 * 1024;

QString userConfigHome()
{
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty() || !QDir::isAbsolutePath(configHome))
        configHome = QDir::homePath() + QStringLiteral("/.config");
    return configHome;
}

// The value of `key` in the [Desktop Entry] group, as written.
std::optional<QByteArray> entryValue(const QByteArray &contents, const QByteArray &key)
{
    bool inMainGroup = false;
    for (const QByteArray &rawLine : contents.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup || line.startsWith('#'))
            continue;
        const qsizetype equals = line.indexOf('=');
        if (equals > 0 && line.left(equals).trimmed() == key)
            return line.mid(equals + 1).trimmed();
    }
    return std::nullopt;
}

// The launcher entry that installs put in place, with its Exec left to fill in: the autostart
// entry is the same, so both show the same name, icon and actions.
QByteArray launcherEntryTemplate()
{
    QFile file(QStringLiteral(":/data/org.brimlark.Brimlark.desktop.in"));
    [[maybe_unused]] const bool isOpen = file.open(QIODevice::ReadOnly);
    Q_ASSERT(isOpen);
    return file.readAll();
}

} // namespace

XdgAutostartLoginItem::XdgAutostartLoginItem(const QString &programPath, const QString &configHome)
    : m_programPath(programPath)
    , m_entryPath(QDir::cleanPath((configHome.isEmpty() ? userConfigHome() : configHome)
                                  + QStringLiteral("/autostart/") + QLatin1String(entryFileName)))
{ }

std::optional<QString> XdgAutostartLoginItem::execValue(const QString &program)
{
    if (!QDir::isAbsolutePath(program))
        return std::nullopt;
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool needsQuotes = false;
    QString quoted;
    for (const QChar c : program) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return std::nullopt;
        needsQuotes = needsQuotes || reserved.contains(c);
        // Inside double quotes these four are escaped with a backslash.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    if (needsQuotes)
        quoted = u'"' + quoted + u'"';
    // Then the rules of every string value: a backslash is written twice, and a literal percent
    // sign is doubled so that it is not read as a field code.
    quoted.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    quoted.replace(QStringLiteral("%"), QStringLiteral("%%"));
    return quoted;
}

LoginItemService::Status XdgAutostartLoginItem::status() const
{
    QFile file(m_entryPath);
    if (!file.open(QIODevice::ReadOnly))
        return Status::notRegistered;
    const QByteArray contents = file.read(maximumEntryBytes);
    if (entryValue(contents, "Hidden").value_or("false") == "true"
        || entryValue(contents, "X-GNOME-Autostart-enabled").value_or("true") == "false")
        return Status::disabledByUser;
    return Status::enabled;
}

std::optional<QString> XdgAutostartLoginItem::registerLoginItem()
{
    const std::optional<QString> exec = execValue(m_programPath);
    if (!exec) {
        return QStringLiteral("The program's path %1 cannot be written into an autostart entry.")
            .arg(m_programPath);
    }
    const QString directory = QFileInfo(m_entryPath).absolutePath();
    if (!QDir().mkpath(directory))
        return QStringLiteral("Cannot create the folder %1.").arg(directory);

    QSaveFile file(m_entryPath);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Cannot write %1: %2").arg(m_entryPath, file.errorString());
    QByteArray contents = launcherEntryTemplate();
    contents.replace("@BRIMLARK_EXEC@", exec->toUtf8());
    contents.replace("[Desktop Entry]\n", "[Desktop Entry]\nX-GNOME-Autostart-enabled=true\n");
    file.write(contents);
    if (!file.commit())
        return QStringLiteral("Cannot write %1: %2").arg(m_entryPath, file.errorString());
    return std::nullopt;
}

std::optional<QString> XdgAutostartLoginItem::unregisterLoginItem()
{
    QFile file(m_entryPath);
    if (!file.exists() || file.remove())
        return std::nullopt;
    return QStringLiteral("Cannot remove %1: %2").arg(m_entryPath, file.errorString());
}
