// The entry point of the run-time module that holds the Tesseract engine.

#include "ocr/TesseractEngine.h"

extern "C" __attribute__((visibility("default"))) TextRecognizer *
brimlark_create_text_recognizer_1()
{
    return new TesseractEngine();
}
