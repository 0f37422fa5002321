#pragma once

#include "app/ActionRun.h"

#include <QImage>

class ClipboardManager;
class OCRManager;
class SystemClipboard;

// Where an action run's text comes from, one source per input kind.
namespace RunTextSources {

// The text selected in the focused application.
ActionRun::TextSource selectedText(ClipboardManager &clipboard);
// The text read from a captured screen region; it is put on the clipboard and left there.
ActionRun::TextSource recognizedText(OCRManager &ocr, SystemClipboard &systemClipboard,
                                     QImage image);

} // namespace RunTextSources
