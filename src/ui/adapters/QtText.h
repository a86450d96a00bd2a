#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace korvane {

// The one border between our texts and QString: record texts are Windows-1252 bytes,
// program texts (messages, labels) UTF-8.

// Record bytes as a QString; a stored character reference shows as its character
// (RecordToUtf8's rule).
QString QStringFromRecord(std::string_view cp1252);
// A QString as record bytes; a character Windows-1252 cannot hold becomes its "&#NNN;"
// text, as the file reader stores it.
std::string RecordFromQString(const QString& text);
// A program text as a QString; "\r\n" becomes "\n", the line break of Qt's widgets.
QString QStringFromProgram(std::string_view utf8);

}  // namespace korvane
