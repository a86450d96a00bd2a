/*
 * Fills the "Info über Korvane" box. Free-function helpers format byte counts and percentages and
 * read free memory from /proc/meminfo and free disk space for the current folder through
 * QStorageInfo. The constructor lays out the labels, then reads both values once and passes them
 * to SetMemory and SetDisk. Those setters are public, so given values can replace the read ones. A
 * nullopt empties the memory line or puts an "Unavailable" text on the disk line.
 */
#include "ui/app/AboutDlg.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>
#include <fstream>
#include <sstream>

#include "core/Text.h"
#include "core/Version.h"
#include "ui/adapters/QtText.h"
#include "ui/app/Resources.h"

namespace korvane {

std::string GroupDigits(const std::string& number) {
    if (number.size() <= 3) return number;
    std::string out;
    // The leading group takes the remainder, or a full three when the length divides by three:
    // "1234567" has 7 % 3 = 1, giving "1", then "234" and "567" for "1'234'567"; "123456" gives
    // "123'456".
    const size_t first = number.size() % 3 == 0 ? 3 : number.size() % 3;
    out.append(number, 0, first);
    for (size_t i = first; i < number.size(); i += 3) {
        out += '\'';
        out.append(number, i, 3);
    }
    return out;
}

std::string KilobyteText(uint64_t bytes) {
    // Integer division truncates: 1536 bytes give "1 KB", and 2'097'152 bytes give 2048, shown as
    // "2'048 KB".
    return GroupDigits(std::to_string(bytes / 1024)) + " KB";
}

std::string PercentText(const FreeSpace& s) {
    // Integer hundredths as the box always showed them, without dividing by zero.
    const uint64_t hundredth = s.totalBytes / 100;
    // With a total of 1000 and 250 free, hundredth is 10 and the result is "25 %"; both divisions
    // truncate.
    const uint64_t percent = hundredth == 0 ? 0 : s.freeBytes / hundredth;
    return std::to_string(percent) + " %";
}

std::string VersionText(const char* buildDate, const char* buildTime) {
    return Format("Korvane Version %d.%d\r\nBuild %d (%s  %s)", kVersionMajor, kVersionMinor,
                  kProgramBuild, buildDate, buildTime);
}

std::optional<FreeSpace> ReadFreeMemory() {
    std::ifstream in("/proc/meminfo");
    if (!in) return std::nullopt;
    std::string line;
    uint64_t total = 0, available = 0, free = 0;
    bool haveAvailable = false;
    // Each line reads as "Key: value kB": the key keeps its colon and the unit is not read; a line
    // without a number leaves kb at 0.
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string key;
        uint64_t kb = 0;
        ls >> key >> kb;
        if (key == "MemTotal:") total = kb;
        if (key == "MemFree:") free = kb;
        // The flag makes a present MemAvailable win even when its value is 0; MemFree is used only
        // when the line is absent.
        if (key == "MemAvailable:") {
            available = kb;
            haveAvailable = true;
        }
    }
    // Without a MemTotal line no percentage is possible, so the memory counts as unreadable; the
    // kB values become bytes below.
    if (total == 0) return std::nullopt;
    return FreeSpace{(haveAvailable ? available : free) * 1024, total * 1024};
}

std::optional<FreeSpace> ReadFreeDisk(std::string* mountPoint) {
    // bytesAvailable is the space the current user can use, not the raw free space of the volume.
    QStorageInfo info(QDir::currentPath());
    if (!info.isValid() || !info.isReady() || info.bytesTotal() <= 0) return std::nullopt;
    if (mountPoint) *mountPoint = info.rootPath().toStdString();
    return FreeSpace{static_cast<uint64_t>(info.bytesAvailable()),
                     static_cast<uint64_t>(info.bytesTotal())};
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    // Called before the pixmap below loads from a ":/" resource path.
    EnsureResources();
    setObjectName(QStringLiteral("aboutBox"));
    setWindowTitle(QStringLiteral("Info über Korvane"));

    auto* icon = new QLabel(this);
    icon->setPixmap(QPixmap(QStringLiteral(":/icons/korvane-48.png")));
    // __DATE__ and __TIME__ are the time this file was compiled.
    version_ = new QLabel(QStringFromProgram(VersionText(__DATE__, __TIME__)), this);
    version_->setObjectName(QStringLiteral("version"));
    version_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(version_, 1);

    // Right-aligned value labels, named so that each can be found through its objectName.
    auto right = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringFromProgram(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    memKb_ = right("memoryKb");
    memPercent_ = right("memoryPercent");
    diskKb_ = right("diskKb");
    diskPercent_ = right("diskPercent");
    diskLabel_ = new QLabel(QStringLiteral("Freier Speicherplatz"), this);
    diskLabel_->setObjectName(QStringLiteral("diskLabel"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Freier Speicher"), this), 0, 0);
    grid->addWidget(memKb_, 0, 1);
    grid->addWidget(memPercent_, 0, 2);
    grid->addWidget(diskLabel_, 1, 0);
    grid->addWidget(diskKb_, 1, 1);
    grid->addWidget(diskPercent_, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnMinimumWidth(1, 110);
    grid->setColumnMinimumWidth(2, 50);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(12);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    // In a vertical layout the strut sets a minimum width of 400 pixels.
    layout->addStrut(400);
    // The box keeps the size of its contents: its layout does not stretch.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Title and close button only: without CustomizeWindowHint the window manager
    // would add its own maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    // The values are read only here, so they are not updated while the box stays open.
    SetMemory(ReadFreeMemory());
    std::string mount;
    std::optional<FreeSpace> disk = ReadFreeDisk(&mount);
    SetDisk(disk, mount);
}

void CAboutDlg::SetMemory(const std::optional<FreeSpace>& memory) {
    memKb_->setText(memory ? QStringFromProgram(KilobyteText(memory->freeBytes)) : QString());
    memPercent_->setText(memory ? QStringFromProgram(PercentText(*memory)) : QString());
}

void CAboutDlg::SetDisk(const std::optional<FreeSpace>& disk, const std::string& mountPoint) {
    // The label and the kilobyte column say that nothing could be read, and the percent column
    // stays empty.
    if (!disk) {
        diskLabel_->setText(QStringLiteral("Free disk space"));
        diskKb_->setText(QStringLiteral("Unavailable"));
        diskPercent_->setText(QString());
        return;
    }
    // For the mount point "/home" this reads "Freier Speicherplatz auf /home:".
    diskLabel_->setText(
        QStringLiteral("Freier Speicherplatz auf %1:").arg(QStringFromProgram(mountPoint)));
    diskKb_->setText(QStringFromProgram(KilobyteText(disk->freeBytes)));
    diskPercent_->setText(QStringFromProgram(PercentText(*disk)));
}

}  // namespace korvane
