/*
 * Keeps every setting in memory as text under a (section, name) key. Ints are written with
 * std::to_string and read back with ParseIntText, so an int setting and a text setting with the
 * same key share one value.
 */
#include "core/SettingsStore.h"

#include "core/Text.h"

namespace korvane {

int MemorySettingsStore::GetInt(const std::string& section, const std::string& name,
                                int fallback) const {
    auto it = values_.find({section, name});
    // The fallback is used only for a missing key; a stored text that is not a number still goes
    // through ParseIntText.
    return it == values_.end() ? fallback : ParseIntText(it->second);
}

std::string MemorySettingsStore::GetText(const std::string& section, const std::string& name,
                                         const std::string& fallback) const {
    auto it = values_.find({section, name});
    return it == values_.end() ? fallback : it->second;
}

void MemorySettingsStore::SetInt(const std::string& section, const std::string& name, int value) {
    // Overwrites any earlier value under the key, text or int.
    values_[{section, name}] = std::to_string(value);
}

void MemorySettingsStore::SetText(const std::string& section, const std::string& name,
                                  const std::string& value) {
    values_[{section, name}] = value;
}

void MemorySettingsStore::Remove(const std::string& section, const std::string& name) {
    // Removing a key that is not stored changes nothing.
    values_.erase({section, name});
}

bool MemorySettingsStore::Has(const std::string& section, const std::string& name) const {
    return values_.count({section, name}) != 0;
}

}  // namespace korvane
