/*
 * Lets the user pick a Qt widget style and how toolbar buttons show icons and text. The
 * constructor selects the given current values. After the dialog is accepted, the caller reads the
 * choice through Style() and ButtonStyle().
 */
#include "ui/app/DlgAnpassen.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QStyleFactory>
#include <QVBoxLayout>

namespace korvane {

CDlgAnpassen::CDlgAnpassen(const QString& style, Qt::ToolButtonStyle buttons, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("dlgAnpassen"));
    setWindowTitle(QStringLiteral("Anpassen"));

    style_ = new QComboBox(this);
    style_->setObjectName(QStringLiteral("stil"));
    // The default entry carries an empty string, so Style() returns an empty QString for it.
    style_->addItem(QStringLiteral("Systemvorgabe"), QString());
    for (const QString& key : QStyleFactory::keys()) style_->addItem(key, key);
    // MatchFixedString compares case-insensitively, so "fusion" finds the key "Fusion"; no match
    // gives -1 and selects the default entry.
    const int current = style_->findData(style, Qt::UserRole, Qt::MatchFixedString);
    style_->setCurrentIndex(current < 0 ? 0 : current);

    buttons_ = new QComboBox(this);
    buttons_->setObjectName(QStringLiteral("symbolleistenknoepfe"));
    buttons_->addItem(QStringLiteral("Nur Symbole"), int(Qt::ToolButtonIconOnly));
    buttons_->addItem(QStringLiteral("Text neben den Symbolen"), int(Qt::ToolButtonTextBesideIcon));
    buttons_->addItem(QStringLiteral("Text unter den Symbolen"), int(Qt::ToolButtonTextUnderIcon));
    buttons_->addItem(QStringLiteral("Nur Text"), int(Qt::ToolButtonTextOnly));
    // Each entry stores the enum as an int; an unknown value gives -1, which std::max turns into
    // the first entry, "Nur Symbole".
    buttons_->setCurrentIndex(std::max(0, buttons_->findData(int(buttons))));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Darstellung:"), style_);
    form->addRow(QStringLiteral("&Symbolleiste:"), buttons_);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(box);
}

QString CDlgAnpassen::Style() const {
    return style_->currentData().toString();
}

Qt::ToolButtonStyle CDlgAnpassen::ButtonStyle() const {
    // Casts the stored int back to the enum it was added from.
    return static_cast<Qt::ToolButtonStyle>(buttons_->currentData().toInt());
}

}  // namespace korvane
