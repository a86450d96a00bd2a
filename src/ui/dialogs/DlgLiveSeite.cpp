/*
 * A settings dialog for the live page, made of a checkbox, a folder line edit with a browse button
 * and a seconds spin box, all filled from the `LivePageSettings` it is given. `Values()` reads the
 * three widgets back into a `LivePageSettings`, and both `ChooseFolder` and `accept` work from
 * that result. `accept` checks it with `LivePageSettingsError` and shows any message through the
 * `UserPrompt`, so the dialog closes only when there is no error.
 */
#include "ui/dialogs/DlgLiveSeite.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/UserPrompt.h"
#include "forms/FileChooser.h"
#include "ui/adapters/QtText.h"

namespace korvane {

CDlgLiveSeite::CDlgLiveSeite(const LivePageSettings& current, UserPrompt& prompt,
                             FileChooser& chooser, QWidget* owner)
    : QDialog(owner), prompt_(prompt), chooser_(chooser) {
    setObjectName(QStringLiteral("dlgLiveSeite"));
    setWindowTitle(QStringLiteral("Live-Seite"));
    auto* layout = new QVBoxLayout(this);
    auto* hint = new QLabel(
        QStringFromProgram("Schreibt die Ranglisten als Webseite \"" +
                           std::string(kLivePageFileName) +
                           "\" in einen Ordner: für einen geteilten Ordner, einen Cloud-Ordner "
                           "oder einen Webserver. Sie wird nach jedem Speichern geschrieben, "
                           "während der Erfassung höchstens so oft wie unten eingestellt. "
                           "Sonst wird nichts in den Ordner geschrieben."),
        this);
    hint->setWordWrap(true);
    layout->addWidget(hint);

    on_ = new QCheckBox(QStringLiteral("Live-Seite &schreiben"), this);
    on_->setObjectName(QStringLiteral("liveSeiteAn"));
    on_->setChecked(current.on);
    layout->addWidget(on_);

    auto* form = new QFormLayout;
    layout->addLayout(form);
    auto* folderRow = new QHBoxLayout;
    // The folder is held as file-name bytes; `decodeName` here and `encodeName` in `Values()`
    // convert in both directions, so an unchanged path gives back the same bytes.
    folder_ = new QLineEdit(QFile::decodeName(QByteArray::fromStdString(current.folder)), this);
    folder_->setObjectName(QStringLiteral("ordner"));
    folder_->setMinimumWidth(320);
    auto* browse = new QPushButton(QStringLiteral("&Durchsuchen..."), this);
    browse->setObjectName(QStringLiteral("btnOrdner"));
    connect(browse, &QPushButton::clicked, this, &CDlgLiveSeite::ChooseFolder);
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(browse);
    // A label of its own: the row is a layout, which cannot be a label's buddy.
    auto* folderLabel = new QLabel(QStringLiteral("&Ordner:"), this);
    folderLabel->setBuddy(folder_);
    form->addRow(folderLabel, folderRow);

    seconds_ = new QSpinBox(this);
    seconds_->setObjectName(QStringLiteral("sekunden"));
    // The range is set before the value because a `QSpinBox` starts with the range 0 to 99 and
    // `setValue` clamps to the range in force at that moment.
    seconds_->setRange(kLivePageMinSeconds, kLivePageMaxSeconds);
    seconds_->setSuffix(QStringLiteral(" s"));
    seconds_->setValue(current.intervalSeconds);
    seconds_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    form->addRow(QStringFromProgram("Während der Erfassung &höchstens alle:"), seconds_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOk"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

LivePageSettings CDlgLiveSeite::Values() const {
    // The path is trimmed before encoding, so spaces pasted around it are not stored, and a field
    // of only spaces gives an empty folder.
    return {on_->isChecked(), QFile::encodeName(folder_->text().trimmed()).toStdString(),
            seconds_->value()};
}

void CDlgLiveSeite::ChooseFolder() {
    FileDialogOptions options;
    // The chooser starts from the folder as it is typed now, in the same trimmed and encoded form
    // that would be stored.
    options.startFolder = Values().folder;
    // A cancelled choice gives no value and leaves the typed folder as it was.
    if (const std::optional<std::string> folder = chooser_.ChooseFolder(options))
        folder_->setText(QFile::decodeName(QByteArray::fromStdString(*folder)));
}

void CDlgLiveSeite::accept() {
    // Both OK and Return reach this override; any error text keeps the dialog open with its
    // values, so the user can correct them.
    if (const std::optional<std::string> error = LivePageSettingsError(Values())) {
        prompt_.Tell("Live-Seite", *error, PromptIcon::Exclamation);
        return;
    }
    // Only reached when `LivePageSettingsError` found nothing.
    QDialog::accept();
}

}  // namespace korvane
