#pragma once

#include <string>
#include <string_view>

namespace korvane {

class CKVDoc;

// The format version the writer stores and the newest one the reader accepts.
constexpr int kKrvVersion = 1600;

// Renders the document as the complete text of a .krv data file (declaration,
// envelope, event data and the three record lists), byte for byte as the format
// fixes it.
std::string WriteKrvDaten(const CKVDoc& doc);

// Appends the file form of one record text (Windows-1252 bytes) to `out`: pure ASCII
// with decimal character references. Control characters that XML cannot carry are
// left out so that the file stays readable; tab, LF and CR LF are written as they are, a
// CR without its LF as a reference (a reader would turn it into a line break).
void AppendKrvText(std::string& out, std::string_view bytes);

}  // namespace korvane
