#pragma once

#include <string>

namespace korvane {

// host[:port] of the update server: the environment variable KORVANE_UPDATE_HOST when
// set and not empty, else the host chosen when the program was built.
std::string UpdateHost();

// The build setting alone.
std::string BuiltInUpdateHost();

inline constexpr const char* kUpdateDescriptionPath = "/software/update.xml";
inline constexpr const char* kVereineUrlPath = "/software/ruv-vereine.csv";
inline constexpr const char* kSchuetzenUrlPath = "/software/ruv-schuetzen.csv";

// The offline test of the automatic check: true when no network interface other than
// loopback is up and carries an address.
bool SystemIsOffline();

}  // namespace korvane
