#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace korvane {

enum class RegistryRoot { ClassesRoot, LocalMachine, CurrentUser };
// The roots by their short names.
inline constexpr RegistryRoot kClasses = RegistryRoot::ClassesRoot;
inline constexpr RegistryRoot kMachine = RegistryRoot::LocalMachine;
inline constexpr RegistryRoot kUser = RegistryRoot::CurrentUser;

enum class RegistryStatus { Ok, NotFound, AccessDenied, Failed };

// A value is a string or a DWORD; the empty name stands for a key's unnamed value.
using RegistryValue = std::variant<std::string, std::uint32_t>;

// The hierarchical store the desktop integration writes to. Key paths are relative to
// their root, parts separated by a backslash. Every failure is a status; the
// registration logic treats them all as silent.
class Registry {
public:
    virtual ~Registry() = default;

    // Creates the key and every missing key above it; Ok when it exists afterwards.
    virtual RegistryStatus CreateKey(RegistryRoot root, const std::string& path) = 0;
    // Ok when the key exists; NotFound when it does not.
    virtual RegistryStatus OpenKey(RegistryRoot root, const std::string& path) = 0;
    virtual RegistryStatus SetString(RegistryRoot root, const std::string& path,
                                     const std::string& name, const std::string& data) = 0;
    virtual RegistryStatus SetDword(RegistryRoot root, const std::string& path,
                                    const std::string& name, std::uint32_t data) = 0;
    // nullopt when the key or the value is missing or cannot be read.
    virtual std::optional<RegistryValue> ReadValue(RegistryRoot root, const std::string& path,
                                                   const std::string& name) = 0;
    // The names of the key's direct subkeys; nullopt when the key is missing or unreadable.
    virtual std::optional<std::vector<std::string>> EnumerateSubkeys(RegistryRoot root,
                                                                     const std::string& path) = 0;
    // Deletes a key without subkeys, with its values.
    virtual RegistryStatus DeleteKey(RegistryRoot root, const std::string& path) = 0;
    virtual RegistryStatus DeleteValue(RegistryRoot root, const std::string& path,
                                       const std::string& name) = 0;
};

}  // namespace korvane
