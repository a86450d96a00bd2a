// The update description the update check downloads.
#include <cstdint>
#include <string_view>

#include "network/UpdateDescription.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ParseUpdateDescription(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
