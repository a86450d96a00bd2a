/*
 * Shows Qt file dialogs for opening, saving and choosing a folder. It returns the chosen path as
 * bytes in the file system's encoding, or nothing on cancel. BuildDialog configures the open and
 * save dialogs from the shared options, and Run executes any of the three dialogs and takes its
 * first selected file.
 */
#include "ui/adapters/QtFileChooser.h"

#include <QFileDialog>
#include <memory>

#include "ui/adapters/QtText.h"

namespace korvane {

std::unique_ptr<QFileDialog> QtFileChooser::BuildDialog(const FileDialogOptions& o, bool save,
                                                        QWidget* owner) {
    auto dlg = std::make_unique<QFileDialog>(owner);
    dlg->setWindowTitle(save ? QStringLiteral("Speichern unter") : QStringLiteral("Öffnen"));
    // Filter text and extension are program texts in UTF-8 and go through QStringFromProgram. The
    // start folder is converted with fromStdString.
    dlg->setNameFilter(QStringFromProgram(o.filterText));
    dlg->setDefaultSuffix(QStringFromProgram(o.defaultExtension));
    dlg->setOption(QFileDialog::ReadOnly, false);
    // An empty start folder leaves the dialog on Qt's default folder.
    if (!o.startFolder.empty()) dlg->setDirectory(QString::fromStdString(o.startFolder));
    if (save) {
        // QFileDialog asks before replacing an existing file and refuses missing folders.
        dlg->setAcceptMode(QFileDialog::AcceptSave);
        dlg->setFileMode(QFileDialog::AnyFile);
    } else {
        dlg->setAcceptMode(QFileDialog::AcceptOpen);
        dlg->setFileMode(QFileDialog::ExistingFile);
    }
    return dlg;
}

namespace {
std::optional<std::string> Run(std::unique_ptr<QFileDialog> dlg) {
    if (dlg->exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dlg->selectedFiles();
    // An accepted dialog with no selected file is treated like a cancel.
    if (files.isEmpty()) return std::nullopt;
    // encodeName turns the name into the local 8-bit file name encoding, so a non-ASCII name keeps
    // the bytes the file system uses.
    return QFile::encodeName(files.front()).toStdString();
}
}  // namespace

std::optional<std::string> QtFileChooser::ChooseOpen(const FileDialogOptions& o) {
    return Run(BuildDialog(o, false, owner_));
}

std::optional<std::string> QtFileChooser::ChooseSave(const FileDialogOptions& o) {
    return Run(BuildDialog(o, true, owner_));
}

std::optional<std::string> QtFileChooser::ChooseFolder(const FileDialogOptions& o) {
    auto dlg = std::make_unique<QFileDialog>(owner_);
    dlg->setWindowTitle(QStringLiteral("Ordner wählen"));
    dlg->setFileMode(QFileDialog::Directory);
    // Only folders are listed and selectable; Run then returns the chosen folder's path.
    dlg->setOption(QFileDialog::ShowDirsOnly, true);
    if (!o.startFolder.empty()) dlg->setDirectory(QString::fromStdString(o.startFolder));
    return Run(std::move(dlg));
}

}  // namespace korvane
