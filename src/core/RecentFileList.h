#pragma once

#include <string>
#include <vector>

#include "core/SettingsStore.h"

namespace korvane {

// The most recently used data files, most recent first, kept in the settings section
// "Recent File List" as "File1" .. "FileN".
class RecentFileList {
public:
    explicit RecentFileList(size_t capacity = 4) : capacity_(capacity) {}

    // Puts the path at the top; an entry with the same path moves up, the oldest
    // entry drops out when the list is full.
    void Add(const std::string& path);
    void Remove(const std::string& path);
    const std::vector<std::string>& Entries() const { return entries_; }
    size_t Capacity() const { return capacity_; }

    void Load(const SettingsStore& store);
    void Save(SettingsStore& store) const;

private:
    size_t capacity_;
    std::vector<std::string> entries_;
};

}  // namespace korvane
