#pragma once

namespace korvane {

class CKVDoc;
class SoapMessage;

// Fills a document that has just been given its new-document values from a parsed
// and checked data-file message. False means the file is of a newer format version
// and nothing was read. Missing members, members of another kind and unreadable
// values never fail: they give the defaults older files rely on.
bool ReadKrvDaten(CKVDoc& doc, const SoapMessage& message);

}  // namespace korvane
