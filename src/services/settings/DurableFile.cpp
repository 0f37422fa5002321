#include "services/settings/DurableFile.h"

#include "utilities/WriteAll.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace DurableFile {

namespace {

QString systemError(int error)
{
    return qt_error_string(error);
}

// Closes a descriptor that has not been closed (and checked) by the time the scope ends.
class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    { }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_fd; }
    bool isValid() const { return m_fd >= 0; }
    // Data written to a file can still fail to reach it at close (for example on NFS).
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

QString targetOf(const QString &path)
{
    // A settings file kept elsewhere under a symbolic link (dotfile managers do that) is
    // replaced where it lives, and the link stays.
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

bool isInGroup(gid_t group)
{
    if (group == ::getegid())
        return true;
    std::vector<gid_t> groups(size_t(std::max(::getgroups(0, nullptr), 0)));
    groups.resize(size_t(std::max(::getgroups(int(groups.size()), groups.data()), 0)));
    return std::find(groups.cbegin(), groups.cend(), group) != groups.cend();
}

// Whether the mode bits deny this process writing to the existing file, read the way the kernel
// picks the owner, group or other bits, but without root's exemption. A rename would replace
// even a file nobody may write, and root would take over a user's file that it may write only
// because it is root.
bool isReadOnly(const struct stat &status)
{
    if (status.st_uid == ::geteuid())
        return (status.st_mode & S_IWUSR) == 0;
    if (isInGroup(status.st_gid))
        return (status.st_mode & S_IWGRP) == 0;
    return (status.st_mode & S_IWOTH) == 0;
}

QString temporaryNamePattern(const QString &target)
{
    return QStringLiteral(".%1.*.tmp").arg(QFileInfo(target).fileName());
}

// A new file beside `target` that nobody else opened; created with 0666 so the umask counts.
int createTemporaryFile(const QString &target, QByteArray &temporaryPath)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString random = QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8,
                                                        16, QLatin1Char('0'));
        const QString name = QFileInfo(target).absolutePath() + QLatin1Char('/')
            + temporaryNamePattern(target).replace(QLatin1Char('*'), random);
        temporaryPath = QFile::encodeName(name);
        const int fd =
            ::open(temporaryPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// `old` is the status of the file it replaces, if there is one.
QString writeTemporaryFile(int fd, const struct stat *old, const QByteArray &content)
{
    if (old && ::fchmod(fd, old->st_mode & 07777) != 0)
        return systemError(errno);
    if (QString error = writeAll(fd, content); !error.isEmpty())
        return error;
    // The rename must never reach the disk before the data does.
    if (::fsync(fd) != 0)
        return systemError(errno);
    struct stat written
    {
    };
    if (::fstat(fd, &written) != 0)
        return systemError(errno);
    if (written.st_size != content.size()) {
        return QStringLiteral("%1 of %2 bytes reached the disk")
            .arg(qint64(written.st_size))
            .arg(content.size());
    }
    return {};
}

} // namespace

ReadResult read(const QString &path, qint64 limit)
{
    ReadResult result;
    // Non-blocking, so a FIFO in the file's place cannot stop the program; for a regular file
    // the flag changes nothing.
    Descriptor file(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!file.isValid()) {
        if (errno != ENOENT) {
            result.exists = true;
            result.error = systemError(errno);
        }
        return result;
    }
    result.exists = true;
    struct stat status
    {
    };
    if (::fstat(file.get(), &status) != 0) {
        result.error = systemError(errno);
        return result;
    }
    if (S_ISDIR(status.st_mode)) {
        result.error = QCoreApplication::translate("DurableFile", "it is a folder, not a file");
        return result;
    }
    if (!S_ISREG(status.st_mode)) {
        result.error = QCoreApplication::translate("DurableFile", "it is not a regular file");
        return result;
    }
    const QString tooLarge =
        QCoreApplication::translate("DurableFile", "it is larger than %1 KiB").arg(limit / 1024);
    if (status.st_size > limit) {
        result.error = tooLarge;
        return result;
    }
    QByteArray content(qsizetype(status.st_size) + 1, Qt::Uninitialized);
    qint64 total = 0;
    while (true) {
        if (total == content.size()) {
            if (total > limit) {
                result.error = tooLarge; // it grew while being read
                return result;
            }
            content.resize(std::min<qint64>(limit + 1, total * 2 + 4096));
        }
        const ssize_t chunk =
            ::read(file.get(), content.data() + total, size_t(content.size() - total));
        if (chunk < 0 && errno == EINTR)
            continue;
        if (chunk < 0) {
            result.error = systemError(errno);
            return result;
        }
        if (chunk == 0)
            break;
        total += chunk;
    }
    if (total > limit) {
        result.error = tooLarge;
        return result;
    }
    content.truncate(total);
    result.content = content;
    return result;
}

QString replace(const QString &path, const QByteArray &content)
{
    const QString target = targetOf(path);
    struct stat old
    {
    };
    const bool hasOld = ::stat(QFile::encodeName(target).constData(), &old) == 0;
    if (hasOld && isReadOnly(old)) {
        return target == path
            ? QStringLiteral("it is read-only")
            : QStringLiteral("the file it links to, %1, is read-only").arg(target);
    }
    QByteArray temporaryPath;
    Descriptor temporary(createTemporaryFile(target, temporaryPath));
    if (!temporary.isValid())
        return systemError(errno);
    QString error = writeTemporaryFile(temporary.get(), hasOld ? &old : nullptr, content);
    if (error.isEmpty() && !temporary.close())
        error = systemError(errno);
    if (error.isEmpty()
        && ::rename(temporaryPath.constData(), QFile::encodeName(target).constData()) != 0)
        error = systemError(errno);
    if (!error.isEmpty()) {
        ::unlink(temporaryPath.constData());
        return error;
    }
    // The rename itself lasts only once the folder is on disk too. Some filesystems refuse to
    // sync a folder; the new file is in place either way.
    Descriptor folder(::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(),
                             O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.isValid())
        ::fsync(folder.get());
    return {};
}

void removeLeftovers(const QString &path)
{
    const QString target = targetOf(path);
    QDir folder = QFileInfo(target).absoluteDir();
    for (const QString &name : folder.entryList(QStringList { temporaryNamePattern(target) },
                                                QDir::Files | QDir::Hidden | QDir::System))
        folder.remove(name);
}

} // namespace DurableFile
