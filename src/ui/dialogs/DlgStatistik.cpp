/*
 * Shows two read-only tables of counts taken once from the document when the dialog is made:
 * participants and awards. One builder makes both tables with the kStatistikSpalten headers and
 * kStatistikZeilen rows; the row label comes from StatistikZeilenText and the value cells from the
 * function passed for that table.
 */
#include "ui/dialogs/DlgStatistik.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/KVDoc.h"
#include "scoring/Statistik.h"

namespace korvane {

namespace {

// The zellen function chooses which figures fill a row, so the same builder serves participants
// and awards.
QTreeWidget* MakeList(QWidget* parent, const char* name, const Statistik& stat,
                      StatistikZellen (*zellen)(const Statistik&, int)) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromUtf8(name));
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);  // full-row selection
    list->setColumnCount(static_cast<int>(kStatistikSpalten.size()));
    QStringList headers;
    for (const char* title : kStatistikSpalten) headers << QString::fromUtf8(title);
    list->setHeaderLabels(headers);
    for (int c = 0; c < list->columnCount(); ++c) {
        list->setColumnWidth(c, 60);
        list->headerItem()->setTextAlignment(c, c == 0 ? Qt::AlignLeft : Qt::AlignRight);
    }
    for (int row = 0; row < kStatistikZeilen; ++row) {
        auto* item = new QTreeWidgetItem(list);
        item->setText(0, QString::fromStdString(StatistikZeilenText(row)));
        const StatistikZellen werte = zellen(stat, row);
        // Six cells are read from each row and placed in columns 1 to 6, right-aligned behind the
        // label column.
        for (int c = 0; c < 6; ++c) {
            item->setText(c + 1, QString::fromStdString(werte[static_cast<size_t>(c)]));
            item->setTextAlignment(c + 1, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    // At least 60 pixels a column, wider where a text needs it ("100.00 %").
    int width = 8;
    for (int c = 0; c < list->columnCount(); ++c) {
        list->resizeColumnToContents(c);
        list->setColumnWidth(c, std::max(60, list->columnWidth(c)));
        width += list->columnWidth(c);
    }
    list->setMinimumWidth(width);
    return list;
}

}  // namespace

CDlgStatistik::CDlgStatistik(const CKVDoc& doc, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgStatistik"));
    setWindowTitle(QStringLiteral("Statistik"));
    // Counted once; the tables do not follow later changes to the document.
    const Statistik stat = CountStatistik(doc);

    auto* layout = new QVBoxLayout(this);
    auto addGroup = [&](const char* title, QTreeWidget* list) {
        auto* group = new QGroupBox(QString::fromUtf8(title), this);
        auto* inner = new QVBoxLayout(group);
        // The list, made with the dialog as parent, moves into its group box.
        list->setParent(group);
        inner->addWidget(list);
        layout->addWidget(group);
    };
    teilnehmer_ = MakeList(this, "teilnehmer", stat, TeilnehmerZellen);
    auszeichnungen_ = MakeList(this, "auszeichnungen", stat, AuszeichnungenZellen);
    addGroup("Teilnehmer", teilnehmer_);
    addGroup("Auszeichnungen", auszeichnungen_);

    auto* box = new QDialogButtonBox(this);
    QPushButton* close = box->addButton(QStringLiteral("Schliessen"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("btnSchliessen"));
    // Default button, so Enter closes the dialog.
    close->setDefault(true);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);
}

}  // namespace korvane
