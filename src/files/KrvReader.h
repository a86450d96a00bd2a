#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace korvane {

class CKVDoc;
class SoapMessage;

// What a reader tells beyond the records: where the text stopped before its document
// (what came before is read, as the file format wants), and how many texts were longer
// than any real name and were cut (see krv::kLongestText).
struct ReadReport {
    std::optional<uint64_t> stoppedEarlyAt;
    size_t textsShortened = 0;
};

// Fills a document that has just been given its new-document values from a parsed
// and checked data-file message. False means the file is of a newer format version
// and nothing was read. Missing members, members of another kind and unreadable
// values never fail: they give the defaults older files rely on. False too for a file
// whose references ("href") would give texts of more than a few times its own size: a
// small file must not fill the memory; the records read before that stay, for the
// caller to drop.
bool ReadKrvDaten(CKVDoc& doc, const SoapMessage& message, ReadReport* report = nullptr);

}  // namespace korvane
