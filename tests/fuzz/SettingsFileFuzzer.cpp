#include "FuzzCheck.h"
#include "services/settings/SettingsFile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <cstddef>
#include <cstdint>

namespace {

const std::array<QString, 5> keys { QStringLiteral("apiBaseURL"), QStringLiteral("caCertificates"),
                                    QStringLiteral("customActions"),
                                    QStringLiteral("hasInitializedDefaultActions"),
                                    QStringLiteral("model") };

} // namespace

// Any file as a user may have edited it, then one value set by the program: the value reads back
// exactly, and every other key keeps the value it had.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Every input is written and synced several times: testenv puts TMPDIR on a RAM disk.
    static const QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("brimlark.conf"));

    FuzzedDataProvider input(data, size);
    const QString &key = keys[input.ConsumeIntegralInRange<std::size_t>(0, keys.size() - 1)];
    const std::string value = input.ConsumeRandomLengthString(size);
    const std::string content = input.ConsumeRemainingBytesAsString();

    QFile file(path);
    fuzzCheck(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write the file");
    file.write(content.data(), static_cast<qint64>(content.size()));
    file.close();

    const SettingsFile before(path);
    SettingsFile(path).setData(key, QByteArray::fromStdString(value));
    const SettingsFile after(path);

    fuzzCheck(after.data(key) == QByteArray::fromStdString(value), "a value does not read back");
    for (const QString &other : keys) {
        if (other != key)
            fuzzCheck(after.data(other) == before.data(other), "another key changed");
    }
    return 0;
}
