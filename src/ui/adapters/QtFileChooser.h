/*
 * Declares the Qt file chooser, whose dialogs open over an owner window that can be given at
 * construction or set later with SetOwner.
 */
#pragma once

#include <QPointer>
#include <memory>

#include "forms/FileChooser.h"

class QWidget;
class QFileDialog;

namespace korvane {

class QtFileChooser : public FileChooser {
public:
    // With a null owner the dialogs open as top-level windows.
    explicit QtFileChooser(QWidget* owner = nullptr) : owner_(owner) {}
    void SetOwner(QWidget* owner) { owner_ = owner; }

    std::optional<std::string> ChooseOpen(const FileDialogOptions& options) override;
    std::optional<std::string> ChooseSave(const FileDialogOptions& options) override;
    std::optional<std::string> ChooseFolder(const FileDialogOptions& options) override;

    // The configured dialog, for tests that look at its settings.
    static std::unique_ptr<QFileDialog> BuildDialog(const FileDialogOptions& options, bool save,
                                                    QWidget* owner);

private:
    // QPointer becomes null by itself when the owner widget is destroyed, so a later dialog opens
    // without a parent.
    QPointer<QWidget> owner_;
};

}  // namespace korvane
