#pragma once

// A data file's text around the members the reader tests write by hand.
#include <string>

namespace korvane::test {

inline const char* const kEnvelopeStart =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
    "<env:Envelope xmlns:env=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:enc=\"http://schemas.xmlsoap.org/soap/encoding/\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><env:Body><krv_daten>";
inline const char* const kEnvelopeEnd = "</krv_daten></env:Body></env:Envelope>";

inline std::string Wrap(const std::string& daten) {
    return kEnvelopeStart + daten + kEnvelopeEnd;
}

}  // namespace korvane::test
