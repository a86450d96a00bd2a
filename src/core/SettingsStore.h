/*
 * Declares a store of int and text values addressed by a section and a name, with a fallback
 * passed to every read, plus an in-memory implementation of it. Callers depend only on the
 * abstract SettingsStore, so the in-memory store can stand in wherever a store is taken.
 */
#pragma once

#include <map>
#include <string>

namespace korvane {

// Sections of named int and text values (the registry branch of the original
// platform; an INI file through QSettings here).
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual int GetInt(const std::string& section, const std::string& name, int fallback) const = 0;
    virtual std::string GetText(const std::string& section, const std::string& name,
                                const std::string& fallback) const = 0;
    virtual void SetInt(const std::string& section, const std::string& name, int value) = 0;
    virtual void SetText(const std::string& section, const std::string& name,
                         const std::string& value) = 0;
    virtual void Remove(const std::string& section, const std::string& name) = 0;
};

// Holds its values in memory only; `Has` reports whether a (section, name) pair is present.
class MemorySettingsStore : public SettingsStore {
public:
    int GetInt(const std::string& section, const std::string& name, int fallback) const override;
    std::string GetText(const std::string& section, const std::string& name,
                        const std::string& fallback) const override;
    void SetInt(const std::string& section, const std::string& name, int value) override;
    void SetText(const std::string& section, const std::string& name,
                 const std::string& value) override;
    void Remove(const std::string& section, const std::string& name) override;
    bool Has(const std::string& section, const std::string& name) const;

private:
    // Keyed by the (section, name) pair, so entries sort by section first and then by name; the
    // mapped value is text even for ints.
    std::map<std::pair<std::string, std::string>, std::string> values_;
};

}  // namespace korvane
