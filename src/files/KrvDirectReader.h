#pragma once

#include <string>
#include <string_view>

#include "files/KrvReader.h"

namespace korvane {

class CKVDoc;

// Reading a data file straight from the parser's events into the records, without
// the general message tree. It takes the files that load (the layout the program
// writes and every variation the reader accepts) and declines all others: a text that
// does not parse or fails the envelope check, a newer version, multi-reference values
// ("href"), a NUL byte, a file it cannot read, and the rare ones it leaves aside (64 MB
// or more, no '<' in the first 64 KB). The general reader (SoapMessage::Parse and
// ReadKrvDaten) then decides, with its messages. What it loads is what the general
// reader loads from the same bytes.
enum class DirectRead { Loaded, Declined };

// Both fill a document that has its new-document values; a declined read leaves it
// untouched. Running out of memory throws std::bad_alloc. A text that ends before its
// document does loads as far as it goes; `report` (when given) tells where it ended and
// how many texts were cut, as ReadKrvDaten's does.
DirectRead ReadKrvTextDirect(CKVDoc& doc, std::string_view text, ReadReport* report = nullptr);
// The regular file at `path`, read as far as its size when opened. With `complete`, a
// file cut short is declined rather than read as far as it goes.
DirectRead ReadKrvFileDirect(CKVDoc& doc, const std::string& path, bool complete = false,
                             ReadReport* report = nullptr);

}  // namespace korvane
