#pragma once

#include <QDialog>
#include <cstdint>
#include <optional>
#include <string>

class QLabel;

namespace korvane {

// Free and total amounts of memory or of a disk, in bytes.
struct FreeSpace {
    uint64_t freeBytes = 0;
    uint64_t totalBytes = 0;
};

// Inserts an apostrophe before every group of three digits from the right of a number
// text longer than three characters ("1234567" -> "1'234'567").
std::string GroupDigits(const std::string& number);

// "1'234 KB" from bytes.
std::string KilobyteText(uint64_t bytes);
// "%d %" of free / (total / 100); "0 %" when the total is below 100.
std::string PercentText(const FreeSpace& space);

// "Korvane Version 1.7\r\nBuild 79 (May 27 2021  14:03:11)".
std::string VersionText(const char* buildDate, const char* buildTime);

// Physical memory from /proc/meminfo (MemAvailable, else MemFree) and the disk of the
// current folder; nullopt when they cannot be read.
std::optional<FreeSpace> ReadFreeMemory();
std::optional<FreeSpace> ReadFreeDisk(std::string* mountPoint);

// "Info über Korvane": version, build, build date and time, free memory and free disk
// space.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    // Fills the memory and disk lines (nullopt: cannot be read).
    void SetMemory(const std::optional<FreeSpace>& memory);
    void SetDisk(const std::optional<FreeSpace>& disk, const std::string& mountPoint);

private:
    QLabel* version_;
    QLabel* memKb_;
    QLabel* memPercent_;
    QLabel* diskLabel_;
    QLabel* diskKb_;
    QLabel* diskPercent_;
};

}  // namespace korvane
