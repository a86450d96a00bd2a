#pragma once

namespace korvane {

// Shows the wait cursor for the lifetime of the object; scopes may nest.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace korvane
