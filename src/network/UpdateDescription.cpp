#include "network/UpdateDescription.h"

#include "core/Text.h"
#include "files/SoapMessage.h"

namespace korvane {

namespace {

// Deeper documents are not update descriptions; the limit keeps the tree small.
constexpr size_t kMaxDepth = 64;

// A text member: untyped or "xsd:string"; anything else reads as missing. The message
// holds texts as record bytes; the description's are program texts.
std::string TextMember(const SoapMessage& m, SoapMessage::Node parent, std::string_view name) {
    return RecordToUtf8(Trim(m.GetString(parent, name), " \t\r\n"));
}

}  // namespace

std::optional<UpdateDescription> ParseUpdateDescription(std::string_view xml) {
    SoapMessage m;
    SoapMessage::Options options;
    // An answer cut short is no description, unlike a data file cut short.
    options.complete = true;
    options.maxDepth = kMaxDepth;
    if (m.Parse(xml, options) != SoapParseError::None) return std::nullopt;

    UpdateDescription out;
    SoapMessage::Node update = m.GetStruct(m.Method(), "KRVUpdate");
    if (update == SoapMessage::kNone) return out;
    out.hasUpdate = true;
    // Untyped or not an integer type: 0.
    out.version = m.GetInt(update, "Version");
    out.downloadFile = TextMember(m, update, "DowloadFile");
    out.destinationFile = TextMember(m, update, "DestinationFile");
    return out;
}

}  // namespace korvane
