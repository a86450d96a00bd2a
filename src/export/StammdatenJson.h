#pragma once

#include <string>
#include <string_view>

#include "core/KVDoc.h"

namespace korvane {

// Appends a JSON string literal (with its quotes) of a UTF-8 text: quotes, backslashes
// and every control character are escaped.
void AppendJsonString(std::string& out, std::string_view utf8);

// The document's master records as one JSON array in list order, texts converted from
// Windows-1252 to UTF-8, "geburtsdatum" as "dd.mm.yyyy" or "" without a valid date.
std::string StammdatenToJson(const CKVDoc& doc);

}  // namespace korvane
