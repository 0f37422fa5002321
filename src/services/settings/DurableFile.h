#pragma once

#include <QByteArray>
#include <QString>

// Small files read and replaced whole, the way stored settings need it: a read never blocks or
// grows without bound, and a replacement is either complete on disk or not made at all.
namespace DurableFile {

struct ReadResult
{
    bool exists = false;
    QByteArray content;
    // Why the file exists but could not be read; empty when it was read or does not exist.
    QString error;
};

// Reads the regular file at `path`, at most `limit` bytes. Only a file that is not there
// (ENOENT) counts as missing: a folder that cannot be searched, a folder or FIFO in the file's
// place, or a larger file is an error.
ReadResult read(const QString &path, qint64 limit);

// Replaces the file at `path` (the target, when `path` is a symbolic link) by `content`: written
// to a temporary file beside it, checked for its size, flushed to disk and only then renamed
// over the old one, whose permissions it takes. A file whose mode bits do not let this process
// write it is read-only and not replaced, also for root. Returns why that failed (the old file then
// stays as it was), or an empty string.
//
// Not QSaveFile: what it leaves when killed at the rename is named "brimlark.conf." and six
// random letters and digits, which a user's "brimlark.conf.backup" matches too, so removing such
// leftovers could delete the user's files; it copies the user bits of the old permissions as
// access() reports them, so root turns a 0440 file into 0640; and it ignores a failed sync.
QString replace(const QString &path, const QByteArray &content);

// Removes the temporary files that replacements of `path` killed part way left behind. Only
// while no other process can be replacing `path`.
void removeLeftovers(const QString &path);

} // namespace DurableFile
