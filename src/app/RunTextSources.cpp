#include "app/RunTextSources.h"

#include "platform/SystemClipboard.h"
#include "services/ClipboardManager.h"
#include "services/OCRManager.h"

namespace RunTextSources {

ActionRun::TextSource selectedText(ClipboardManager &clipboard)
{
    return [&clipboard](const CancellationToken &token, auto done) {
        clipboard.captureSelectedText(token, std::move(done));
    };
}

ActionRun::TextSource recognizedText(OCRManager &ocr, SystemClipboard &systemClipboard,
                                     QImage image)
{
    return [&ocr, &systemClipboard, image = std::move(image)](const CancellationToken &token,
                                                              auto done) {
        ocr.extractText(
            image, token,
            [&systemClipboard, token, done](const QString &text, std::exception_ptr error) {
                if (!error && token.isCancelled())
                    error = std::make_exception_ptr(CancelledError());
                if (error)
                    return done(QString(), error);
                systemClipboard.writeContents(SystemClipboard::plainText(text),
                                              [done, text] { done(text, nullptr); });
            });
    };
}

} // namespace RunTextSources
