#pragma once

#include <string>

// Data files made to multiply when read, generated here rather than kept: what they are
// matters, not their bytes.
namespace korvane::test {

inline std::string HostileEnvelope(const std::string& prolog, const std::string& body) {
    return prolog +
           "<env:Envelope xmlns:env=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:enc=\"http://schemas.xmlsoap.org/soap/encoding/\"><env:Body>" +
           body + "</env:Body></env:Envelope>\r\n";
}

// `count` shooters that are all references ("href") to one record whose name has
// `nameLength` characters: 10,000 and 100,000 make a file of 240 KB that reads as a
// gigabyte of names.
inline std::string HrefBomb(int count = 10000, size_t nameLength = 100000) {
    std::string items;
    for (int i = 0; i < count; ++i) items += "<s href=\"#r\"/>";
    return HostileEnvelope(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n",
        "<krv_daten><schuetzen><count xsi:type=\"xsd:int\">" + std::to_string(count) +
            "</count><schuetzen enc:arrayType=\"xsd:anyType[]\">" + items +
            "</schuetzen></schuetzen></krv_daten><r id=\"r\"><id xsi:type=\"xsd:int\">1</id>"
            "<name xsi:type=\"xsd:string\">" +
            std::string(nameLength, 'A') +
            "</name><vorname xsi:type=\"xsd:string\">B</vorname></r>");
}

// A section name made of `uses` references to an internal entity of `length` characters.
inline std::string EntityBomb(int uses = 300, size_t length = 1000) {
    std::string name;
    for (int i = 0; i < uses; ++i) name += "&a;";
    return HostileEnvelope(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<!DOCTYPE env:Envelope [<!ENTITY a \"" +
            std::string(length, 'E') + "\">]>",
        "<krv_daten><sektionen><sektionen enc:arrayType=\"xsd:anyType[]\"><s>"
        "<id xsi:type=\"xsd:int\">1</id><name xsi:type=\"xsd:string\">" +
            name + "</name></s></sektionen></sektionen></krv_daten>");
}

}  // namespace korvane::test
