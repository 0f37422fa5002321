// The text recognition module loaded at run time: the built module, and files that must be refused.

#include "support/InMemoryPreferencesStore.h"
#include "support/RenderedText.h"

#include "models/OCRError.h"
#include "services/OCRManager.h"
#include "services/TextRecognitionModule.h"
#include "services/TextRecognizer.h"
#include "utilities/FailureMessage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

const QString builtModule = QStringLiteral(BRIMLARK_OCR_MODULE);
const QStringList twoLines { QStringLiteral("Brimlark reads the screen"),
                             QStringLiteral("Second line of text 42") };

QString loadFailure(const QString &path, const QString &reason)
{
    return QStringLiteral("OCR error: the text recognition module %1 could not be loaded: %2")
        .arg(path, reason);
}

bool isTesseractMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libtesseract");
}

// The description of what `module` throws instead of an engine, or "" when it made one.
QString refusal(TextRecognitionModule &module)
{
    try {
        module.createRecognizer();
    } catch (const OCRError &error) {
        return error.errorDescription();
    }
    return {};
}

class TextRecognitionModuleTest : public testing::Test
{
protected:
    QString path(const QString &name) const { return m_folder.filePath(name); }

    QString copyOfModule(const QString &name, QFile::Permissions permissions) const
    {
        const QString copy = path(name);
        EXPECT_TRUE(QFile::copy(builtModule, copy));
        EXPECT_TRUE(QFile::setPermissions(copy, permissions));
        return copy;
    }

    QTemporaryDir m_folder;
};

constexpr QFile::Permissions ownerOnly =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ReadOther;

TEST_F(TextRecognitionModuleTest, RefusesMissingUnsafeAndForeignFilesWithTheReason)
{
    struct Case
    {
        const char *name;
        QString path;
        QString reason; // the start of it
    };
    QList<Case> cases;

    cases.append({ "missing", path(QStringLiteral("lib/libbrimlark-ocr.so")),
                   QStringLiteral("the file does not exist, nor does %1")
                       .arg(path(QStringLiteral("bin/libbrimlark-ocr.so"))) });

    const QString writable =
        copyOfModule(QStringLiteral("writable.so"), ownerOnly | QFile::WriteOther);
    cases.append({ "writable by anyone", writable,
                   QStringLiteral("%1 can be changed by other users").arg(writable) });
    const QString groupWritable =
        copyOfModule(QStringLiteral("group-writable.so"), ownerOnly | QFile::WriteGroup);
    cases.append({ "writable by the group", groupWritable,
                   QStringLiteral("%1 can be changed by other users").arg(groupWritable) });

    // A safe link does not make its target safe.
    const QString link = path(QStringLiteral("link.so"));
    ASSERT_TRUE(QFile::link(writable, link));
    cases.append({ "a link to a writable file", link,
                   QStringLiteral("%1 can be changed by other users").arg(writable) });

    // Whoever may change the folder may swap the file.
    const QString openFolder = path(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkdir(openFolder));
    ASSERT_TRUE(QFile::setPermissions(openFolder, QFile::Permissions(0x7777)));
    const QString inOpenFolder = copyOfModule(QStringLiteral("open/libbrimlark-ocr.so"), ownerOnly);
    cases.append({ "in a folder anyone can change", inOpenFolder,
                   QStringLiteral("%1 can be changed by other users").arg(openFolder) });

    const QString folder = path(QStringLiteral("folder.so"));
    ASSERT_TRUE(QDir().mkdir(folder));
    cases.append({ "a folder", folder, QStringLiteral("%1 is not a regular file").arg(folder) });

    if (::geteuid() == 0) {
        const QString foreign = copyOfModule(QStringLiteral("foreign.so"), ownerOnly);
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
        cases.append({ "another user's file", foreign,
                       QStringLiteral("%1 belongs to another user").arg(foreign) });
    }

    const QString text = path(QStringLiteral("text.so"));
    QFile textFile(text);
    ASSERT_TRUE(textFile.open(QIODevice::WriteOnly));
    textFile.write("not a library\n");
    textFile.close();
    cases.append({ "not a library", text, QStringLiteral("Cannot load library %1").arg(text) });

    // A real library, but not ours.
    const QString other = path(QStringLiteral("other.so"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/lib/x86_64-linux-gnu/libz.so.1"), other));
    cases.append({ "another library", other,
                   QStringLiteral("it has no entry point %1")
                       .arg(QLatin1String(TextRecognizer::factoryName)) });

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList candidates { c.path };
        if (QLatin1String(c.name) == QLatin1String("missing"))
            candidates.append(path(QStringLiteral("bin/libbrimlark-ocr.so")));
        TextRecognitionModule module(candidates);
        // The first and a repeated attempt fail alike.
        for (int attempt = 0; attempt < 2; ++attempt)
            EXPECT_TRUE(refusal(module).startsWith(loadFailure(c.path, c.reason)))
                << qPrintable(refusal(module));
    }
    EXPECT_FALSE(isTesseractMapped());
}

TEST_F(TextRecognitionModuleTest, AMissingModuleIsAnOCRErrorUntilItIsInstalled)
{
    InMemoryPreferencesStore preferences;
    preferences.setStringValue(QStringLiteral("ocrLanguages"), QStringLiteral("eng"));
    const QString installed = path(QStringLiteral("libbrimlark-ocr.so"));
    OCRManager manager(preferences,
                       std::make_unique<TextRecognitionModule>(QStringList { installed }));
    const auto extract = [&manager] {
        std::optional<std::pair<QString, std::exception_ptr>> outcome;
        manager.extractText(renderedText(twoLines, 20), {},
                            [&outcome](const QString &text, std::exception_ptr error) {
                                outcome.emplace(text, error);
                            });
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 60000));
        return outcome.value_or(std::pair { QString(), nullptr });
    };

    const auto [noText, error] = extract();
    EXPECT_TRUE(noText.isEmpty());
    EXPECT_EQ(failureMessage(error),
              loadFailure(installed, QStringLiteral("the file does not exist")));
    EXPECT_FALSE(isTesseractMapped()) << "Tesseract is loaded before any text is recognised";

    copyOfModule(QStringLiteral("libbrimlark-ocr.so"), ownerOnly);
    const auto [text, noError] = extract();
    EXPECT_EQ(noError, nullptr) << qPrintable(failureMessage(noError));
    EXPECT_EQ(text, twoLines.join(QLatin1Char('\n')));
    EXPECT_TRUE(isTesseractMapped());
}

} // namespace
