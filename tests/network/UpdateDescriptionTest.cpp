#include "network/UpdateDescription.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

std::string Envelope(const std::string& message, const std::string& header = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
           "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\r\n" +
           header + "<SOAP-ENV:Body>\r\n<default>\r\n" + message +
           "</default>\r\n</SOAP-ENV:Body>\r\n</SOAP-ENV:Envelope>\r\n";
}

std::string Update(const std::string& members) {
    return "<KRVUpdate>\r\n" + members + "</KRVUpdate>\r\n";
}

TEST(UpdateDescription, ReadsTheMembers) {
    auto d = ParseUpdateDescription(Envelope(
        Update("<Version xsi:type=\"xsd:int\">80</Version>\r\n"
               "<DowloadFile xsi:type=\"xsd:string\">updates.example.org/software/KRV-1.8.exe"
               "</DowloadFile>\r\n<DestinationFile>KRV-1.8.exe</DestinationFile>\r\n")));
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->hasUpdate);
    EXPECT_EQ(d->version, 80);
    EXPECT_EQ(d->downloadFile, "updates.example.org/software/KRV-1.8.exe");
    EXPECT_EQ(d->destinationFile, "KRV-1.8.exe");
}

TEST(UpdateDescription, TextsStayProgramTexts) {
    // Letters beyond ASCII come back as UTF-8; blanks around a member are dropped.
    auto d = ParseUpdateDescription(Envelope(Update(
        "<DowloadFile>\r\n  h/s\xC3\xA9tup.exe \r\n</DowloadFile>"
        "<DestinationFile xsi:type=\"xsd:string\">M\xC3\xA4x \xE2\x82\xAC.exe</DestinationFile>")));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->downloadFile, "h/s\xC3\xA9tup.exe");
    EXPECT_EQ(d->destinationFile, "M\xC3\xA4x \xE2\x82\xAC.exe");
}

TEST(UpdateDescription, Forms) {
    struct Case {
        const char* name;
        std::string xml;
        bool parsed;
        bool hasUpdate;
        int version;
        const char* url;
    };
    const std::string typed80 = "<Version xsi:type=\"xsd:int\">80</Version>";
    const Case cases[] = {
        {"untyped version reads 0", Envelope(Update("<Version>80</Version>")), true, true, 0, ""},
        {"other prefix, integer type",
         Envelope(Update("<Version xsi:type=\"s:integer\">81</Version>")), true, true, 81, ""},
        {"string type is not a number",
         Envelope(Update("<Version xsi:type=\"xsd:string\">80</Version>")), true, true, 0, ""},
        {"header before body", Envelope(Update(typed80), "<SOAP-ENV:Header/>\r\n"), true, true, 80,
         ""},
        {"multi-reference members",
         Envelope("<KRVUpdate><Version href=\"#v\"/><DowloadFile href=\"#u\"/></KRVUpdate>\r\n"
                  "<x id=\"v\" xsi:type=\"xsd:int\">90</x><y id=\"u\">h/setup.exe</y>"),
         true, true, 90, "h/setup.exe"},
        {"the structure itself by reference",
         Envelope("<KRVUpdate href=\"#s\"/><s id=\"s\">" + typed80 + "</s>"), true, true, 80, ""},
        {"reference cycle", Envelope("<KRVUpdate href=\"#a\" id=\"a\"/>"), true, false, 0, ""},
        {"typed structure is not a structure",
         Envelope("<KRVUpdate xsi:type=\"xsd:string\">" + typed80 + "</KRVUpdate>"), true, false, 0,
         ""},
        {"text before the first member", Envelope("<KRVUpdate>text" + typed80 + "</KRVUpdate>"),
         true, false, 0, ""},
        {"no update member", Envelope("<Other/>"), true, false, 0, ""},
        {"typed download url is ignored",
         Envelope(Update(typed80 + "<DowloadFile xsi:type=\"xsd:int\">5</DowloadFile>")), true,
         true, 80, ""},
        {"wrong envelope namespace",
         "<Envelope xmlns=\"urn:other\"><Body><m>" + Update(typed80) + "</m></Body></Envelope>",
         false, false, 0, ""},
        {"unqualified body and header",
         "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><Header/><Body><m>" +
             Update(typed80) + "</m></Body></e:Envelope>",
         true, true, 80, ""},
        {"body not first", Envelope("").insert(Envelope("").find("<SOAP-ENV:Body"), "<junk/>"),
         false, false, 0, ""},
        {"not XML", "Version=80", false, false, 0, ""},
        {"empty", "", false, false, 0, ""},
        {"unclosed", Envelope(Update(typed80)).substr(0, 300), false, false, 0, ""},
    };
    for (const Case& k : cases) {
        auto d = ParseUpdateDescription(k.xml);
        ASSERT_EQ(d.has_value(), k.parsed) << k.name;
        if (!d) continue;
        EXPECT_EQ(d->hasUpdate, k.hasUpdate) << k.name;
        EXPECT_EQ(d->version, k.version) << k.name;
        EXPECT_EQ(d->downloadFile, k.url) << k.name;
    }
}

TEST(UpdateDescription, DeepNestingIsRefusedQuickly) {
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    for (int i = 0; i < 100000; ++i) deep += "</a>";
    EXPECT_FALSE(ParseUpdateDescription(Envelope(deep)));
}

}  // namespace
}  // namespace korvane
