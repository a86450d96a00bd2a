#pragma once

namespace korvane {

// Registers the icons and the splash picture compiled into this library; safe to call
// more than once.
void EnsureResources();

}  // namespace korvane
