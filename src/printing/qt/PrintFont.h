#pragma once

#include <QString>
#include <optional>
#include <string>

namespace korvane {

// The print font is Liberation Sans (Arial's widths), loaded from the files of the
// package the program depends on rather than found by its name: what the font
// configuration resolves for a name can change while other programs install fonts, and
// the widths of the printed lists, their PDFs and the fitted texts must not.

// The folder of the font's files.
std::string PrintFontFolder();

// Loads the upright and the italic font from `folder` into the application's fonts.
// Nothing when both are loaded; else the message for the user naming the missing file.
// Needs a QGuiApplication.
std::optional<std::string> LoadPrintFontFrom(const std::string& folder);

// LoadPrintFontFrom(PrintFontFolder()), done once; later calls give the first outcome.
std::optional<std::string> LoadPrintFont();

// The family the loaded files registered ("Liberation Sans"); loads them first.
QString PrintFontFamily();

}  // namespace korvane
