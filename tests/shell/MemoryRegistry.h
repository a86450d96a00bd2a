/*
 * Provides an in-memory Registry and DesktopShortcut pair for tests. MemoryRegistry keeps its keys
 * in a map ordered by root and path and logs each successful create, set and delete as a readable
 * line. It can refuse a whole root, or the creation of single keys. Has and Text read the state
 * back without touching the log. MemoryDesktop holds a folder and a set of existing files, and
 * records each shortcut created and each removal asked for.
 */
#pragma once

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "shell/DesktopShortcut.h"
#include "shell/Registry.h"

namespace korvane::test {

// Gives the short root name used in log lines; any value outside the three enumerators yields "?".
inline const char* RootName(RegistryRoot root) {
    switch (root) {
        case RegistryRoot::ClassesRoot:
            return "HKCR";
        case RegistryRoot::LocalMachine:
            return "HKLM";
        case RegistryRoot::CurrentUser:
            return "HKCU";
    }
    return "?";
}

// A registry in memory that logs every change in the order it happens. A denied root
// refuses every write and delete, as the machine-wide keys do without administrator
// rights; single keys can be made to fail their creation.
class MemoryRegistry : public Registry {
public:
    using Key = std::pair<RegistryRoot, std::string>;

    // Each key maps value names to values; the empty name is the key's default value, which the
    // log shows as [].
    std::map<Key, std::map<std::string, RegistryValue>> keys;
    // Lines read like "create HKCR\a", "set HKCR\a [name] = data" or "delete HKCR\a"; value
    // deletions and refused calls add no line.
    std::vector<std::string> log;
    std::set<RegistryRoot> deniedRoots;
    // Matched only against the exact path passed to CreateKey, so the parents created on the way
    // are never refused.
    std::set<Key> failingKeys;

    RegistryStatus CreateKey(RegistryRoot root, const std::string& path) override {
        // The refusal comes before logging, so a denied create leaves no trace in the log.
        if (deniedRoots.count(root) || failingKeys.count({root, path}))
            return RegistryStatus::AccessDenied;
        log.push_back(std::string("create ") + RootName(root) + "\\" + path);
        // Every missing key above is created on the way, as the system does.
        for (std::size_t end = path.find('\\'); end != std::string::npos;
             end = path.find('\\', end + 1))
            keys[{root, path.substr(0, end)}];
        // For "a\b\c" the loop has already inserted "a" and "a\b"; only this full path appears in
        // the log.
        keys[{root, path}];
        return RegistryStatus::Ok;
    }

    RegistryStatus OpenKey(RegistryRoot root, const std::string& path) override {
        // Only checks that the key exists, so keys under a denied root can still be opened.
        return keys.count({root, path}) ? RegistryStatus::Ok : RegistryStatus::NotFound;
    }

    RegistryStatus SetString(RegistryRoot root, const std::string& path, const std::string& name,
                             const std::string& data) override {
        return Set(root, path, name, data, data);
    }

    RegistryStatus SetDword(RegistryRoot root, const std::string& path, const std::string& name,
                            std::uint32_t data) override {
        // The log shows numbers with a dword: prefix, the same form Text produces.
        return Set(root, path, name, data, "dword:" + std::to_string(data));
    }

    std::optional<RegistryValue> ReadValue(RegistryRoot root, const std::string& path,
                                           const std::string& name) override {
        auto key = keys.find({root, path});
        if (key == keys.end()) return std::nullopt;
        auto value = key->second.find(name);
        if (value == key->second.end()) return std::nullopt;
        return value->second;
    }

    std::optional<std::vector<std::string>> EnumerateSubkeys(RegistryRoot root,
                                                             const std::string& path) override {
        // A missing key gives nullopt, and an existing key without children gives an empty list.
        if (!keys.count({root, path})) return std::nullopt;
        std::vector<std::string> names;
        const std::string prefix = path + "\\";
        for (const auto& [key, values] : keys) {
            // Only direct children count: for "krvfile", "krvfile\shell" is listed as "shell"
            // while "krvfile\shell\open" is skipped. The names come out sorted because the map
            // iterates in key order.
            if (key.first != root || key.second.rfind(prefix, 0) != 0) continue;
            std::string rest = key.second.substr(prefix.size());
            if (rest.find('\\') == std::string::npos) names.push_back(rest);
        }
        return names;
    }

    RegistryStatus DeleteKey(RegistryRoot root, const std::string& path) override {
        if (deniedRoots.count(root)) return RegistryStatus::AccessDenied;
        if (!keys.count({root, path})) return RegistryStatus::NotFound;
        // Like the system, a key with subkeys is refused.
        if (!EnumerateSubkeys(root, path)->empty()) return RegistryStatus::Failed;
        keys.erase({root, path});
        log.push_back(std::string("delete ") + RootName(root) + "\\" + path);
        return RegistryStatus::Ok;
    }

    RegistryStatus DeleteValue(RegistryRoot root, const std::string& path,
                               const std::string& name) override {
        if (deniedRoots.count(root)) return RegistryStatus::AccessDenied;
        auto key = keys.find({root, path});
        // A denied root is checked before existence; a missing key and a missing value both give
        // NotFound, and no log line is written in any case.
        if (key == keys.end() || !key->second.erase(name)) return RegistryStatus::NotFound;
        return RegistryStatus::Ok;
    }

    bool Has(RegistryRoot root, const std::string& path) const { return keys.count({root, path}); }

    // Renders a value the way the log does, with markers for a missing key or value, so tests can
    // compare plain strings.
    std::string Text(RegistryRoot root, const std::string& path, const std::string& name) const {
        auto key = keys.find({root, path});
        if (key == keys.end()) return "<no key>";
        auto value = key->second.find(name);
        if (value == key->second.end()) return "<no value>";
        if (const auto* text = std::get_if<std::string>(&value->second)) return *text;
        return "dword:" + std::to_string(std::get<std::uint32_t>(value->second));
    }

private:
    // Shared by both setters: the key must already exist, since Set never creates one, and a value
    // of the same name is overwritten.
    RegistryStatus Set(RegistryRoot root, const std::string& path, const std::string& name,
                       RegistryValue value, const std::string& shown) {
        if (deniedRoots.count(root)) return RegistryStatus::AccessDenied;
        auto key = keys.find({root, path});
        if (key == keys.end()) return RegistryStatus::NotFound;
        key->second[name] = std::move(value);
        log.push_back(std::string("set ") + RootName(root) + "\\" + path + " [" + name +
                      "] = " + shown);
        return RegistryStatus::Ok;
    }
};

// The desktop folder and its files in memory.
class MemoryDesktop : public DesktopShortcut {
public:
    // Defaults to a Windows public desktop path; tests set nullopt or an empty string to model a
    // missing folder.
    std::optional<std::string> folder = std::string("C:\\Users\\Public\\Desktop");
    std::set<std::string> files;
    struct Shortcut {
        std::string path, target, description;
    };
    std::vector<Shortcut> created;
    std::vector<std::string> removed;

    std::optional<std::string> DesktopFolder() override { return folder; }
    bool FileExists(const std::string& path) override { return files.count(path) > 0; }
    // Always succeeds and adds the path to files, so a later FileExists call sees it.
    bool CreateShortcut(const std::string& path, const std::string& target,
                        const std::string& description) override {
        created.push_back({path, target, description});
        files.insert(path);
        return true;
    }
    // Every call is recorded, even for an absent file; the result tells whether the file existed.
    bool RemoveFile(const std::string& path) override {
        removed.push_back(path);
        return files.erase(path) > 0;
    }
};

}  // namespace korvane::test
