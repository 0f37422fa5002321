#pragma once

#include <QString>

// Where Tesseract's language models are installed, and which package brings one.
namespace TesseractLanguages {

// The folder that holds the *.traineddata files.
QString dataPath();
bool isInstalled(const QString &language);
// The Debian package that provides `language` (chi_sim → tesseract-ocr-chi-sim).
QString debianPackageFor(const QString &language);

} // namespace TesseractLanguages
