#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvane {

// The part of "/software/update.xml" the program uses.
struct UpdateDescription {
    bool hasUpdate = false;       // a "KRVUpdate" structure exists
    int version = 0;              // 0 without the integer type attribute
    std::string downloadFile;     // "DowloadFile": installer URL, host/path
    std::string destinationFile;  // "DestinationFile": file name, may be empty
};

// Parses the SOAP envelope; nullopt when the text is not such a document.
std::optional<UpdateDescription> ParseUpdateDescription(std::string_view xml);

}  // namespace korvane
