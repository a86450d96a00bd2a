#pragma once

#include <QSettings>
#include <QString>
#include <memory>

#include "core/SettingsStore.h"

namespace korvane {

inline constexpr const char* kSettingsOrganisation = "Dornhal Software Engineering";
inline constexpr const char* kSettingsApplication = "Korvane";

// The settings store as a per-user INI file (QSettings): one INI group per section,
// texts in UTF-8.
class QtSettingsStore : public SettingsStore {
public:
    // The user's file under organisation "Dornhal Software Engineering", application
    // "Korvane" (~/.config/Dornhal Software Engineering/Korvane.ini).
    QtSettingsStore();
    // A file of its own, for tests.
    explicit QtSettingsStore(const QString& iniPath);

    int GetInt(const std::string& section, const std::string& name, int fallback) const override;
    std::string GetText(const std::string& section, const std::string& name,
                        const std::string& fallback) const override;
    void SetInt(const std::string& section, const std::string& name, int value) override;
    void SetText(const std::string& section, const std::string& name,
                 const std::string& value) override;
    void Remove(const std::string& section, const std::string& name) override;

    // Writes pending changes to the file.
    void Sync();
    QString FileName() const;

private:
    std::unique_ptr<QSettings> settings_;
};

}  // namespace korvane
