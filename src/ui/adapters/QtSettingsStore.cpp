/*
 * Keeps the program's settings in a QSettings INI file, either the user's default file or a file
 * at a given path, under keys of the form "section/name". A read falls back when its key is
 * absent, and writes go through QSettings, which writes them to the file on Sync or on its own.
 */
#include "ui/adapters/QtSettingsStore.h"

#include "core/Text.h"

namespace korvane {

namespace {
QString Key(const std::string& section, const std::string& name) {
    // For example, section "Print" and name "Pages" give the key "Print/Pages", which the INI file
    // holds as Pages in the group [Print].
    return QString::fromStdString(section) + QLatin1Char('/') + QString::fromStdString(name);
}
}  // namespace

QtSettingsStore::QtSettingsStore()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            QString::fromUtf8(kSettingsOrganisation),
                                            QString::fromUtf8(kSettingsApplication))) {}

QtSettingsStore::QtSettingsStore(const QString& iniPath)
    : settings_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

int QtSettingsStore::GetInt(const std::string& section, const std::string& name,
                            int fallback) const {
    QVariant v = settings_->value(Key(section, name));
    // Only an absent key gives the fallback. A present value that is no valid number still goes to
    // ParseIntText.
    if (!v.isValid()) return fallback;
    // A value edited by hand is read with the program's integer text rule.
    return ParseIntText(v.toString().toStdString());
}

std::string QtSettingsStore::GetText(const std::string& section, const std::string& name,
                                     const std::string& fallback) const {
    QVariant v = settings_->value(Key(section, name));
    // An absent key gives the fallback; a present value comes back as UTF-8 through toStdString.
    if (!v.isValid()) return fallback;
    return v.toString().toStdString();
}

void QtSettingsStore::SetInt(const std::string& section, const std::string& name, int value) {
    // The value is stored as a number; GetInt reads it back as text.
    settings_->setValue(Key(section, name), value);
}

void QtSettingsStore::SetText(const std::string& section, const std::string& name,
                              const std::string& value) {
    settings_->setValue(Key(section, name), QString::fromStdString(value));
}

void QtSettingsStore::Remove(const std::string& section, const std::string& name) {
    settings_->remove(Key(section, name));
}

void QtSettingsStore::Sync() {
    // QSettings' sync writes pending changes and also reloads changes made to the file by others.
    settings_->sync();
}

QString QtSettingsStore::FileName() const {
    return settings_->fileName();
}

}  // namespace korvane
