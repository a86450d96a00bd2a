#pragma once

#include "network/UpdateCheck.h"

namespace korvane {

// Program version 1.7, build kProgramBuild (the build the update check compares).
inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 7;
inline constexpr int kVersionBuild = kProgramBuild;

}  // namespace korvane
