#include "utilities/WriteAll.h"

#include <cerrno>

#include <unistd.h>

QString writeAll(int fd, QByteArrayView bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t chunk =
            ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (chunk < 0 && errno == EINTR)
            continue;
        if (chunk < 0)
            return qt_error_string(errno);
        if (chunk == 0)
            return QStringLiteral("the system accepted no more data");
        written += chunk;
    }
    return {};
}
