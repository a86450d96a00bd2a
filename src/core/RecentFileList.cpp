/*
 * Keeps a list of paths without duplicates, most recent first and at most capacity_ long. Load and
 * Save mirror it to the entries File1..FileN of one settings section.
 */
#include "core/RecentFileList.h"

#include <algorithm>

#include "core/SettingsKeys.h"
#include "core/Text.h"

namespace korvane {

void RecentFileList::Add(const std::string& path) {
    if (path.empty()) return;
    // Removing first keeps the path in the list once and moves it to the top.
    Remove(path);
    entries_.insert(entries_.begin(), path);
    // The oldest entries are at the end, so trimming drops them.
    if (entries_.size() > capacity_) entries_.resize(capacity_);
}

void RecentFileList::Remove(const std::string& path) {
    // Every equal path goes; the comparison is byte for byte, so two spellings of one file stay
    // separate.
    entries_.erase(std::remove(entries_.begin(), entries_.end(), path), entries_.end());
}

void RecentFileList::Load(const SettingsStore& store) {
    entries_.clear();
    // Entries are read in order, skipping empty and repeated ones so gaps close: File1 "a", File2
    // empty, File3 "a", File4 "b" give [a, b].
    for (size_t i = 1; i <= capacity_; ++i) {
        std::string p = store.GetText(settings::kRecentFileSection,
                                      Format(settings::kRecentFileEntry, static_cast<int>(i)), "");
        if (!p.empty() && std::find(entries_.begin(), entries_.end(), p) == entries_.end())
            entries_.push_back(p);
    }
}

void RecentFileList::Save(SettingsStore& store) const {
    for (size_t i = 1; i <= capacity_; ++i) {
        std::string name = Format(settings::kRecentFileEntry, static_cast<int>(i));
        // Slots beyond the list are removed, so a longer list saved earlier leaves no stale entry.
        if (i <= entries_.size())
            store.SetText(settings::kRecentFileSection, name, entries_[i - 1]);
        else
            store.Remove(settings::kRecentFileSection, name);
    }
}

}  // namespace korvane
