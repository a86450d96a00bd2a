#pragma once

#include <string>

namespace korvane {

struct NetworkContext;

// Downloads one file with the proxy settings of the last detection and stores it at
// `destination` through a temporary file beside it, so an earlier file stays untouched
// unless the new one is complete. Failures are shown (connection, HTTP status, file
// error) and give false; an empty answer gives false silently.
bool DownloadFile(NetworkContext& context, const std::string& url, const std::string& destination,
                  bool showProgress);

}  // namespace korvane
