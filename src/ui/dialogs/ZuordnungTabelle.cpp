/*
 * Builds the grid that maps an imported list's columns to fields. Fill lays out one grid column
 * per mapped column, with a combo box of every field in row 0 and up to three sample data rows
 * below it. It then calls Show, which sets each box from the mapping. Show can be called again
 * later to resync the boxes. Picking a field reports the column index and the chosen field to the
 * callback.
 */
#include "ui/dialogs/ZuordnungTabelle.h"

#include <QComboBox>
#include <algorithm>

#include "ui/adapters/QtText.h"

namespace korvane {

namespace {

constexpr size_t kBeispielZeilen = 3;

}  // namespace

QTableWidgetItem* ImportZelle(const std::string& text) {
    auto* item = new QTableWidgetItem(QStringFromProgram(text));
    // Only the editable flag is cleared, so the item keeps its other default flags.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

CZuordnungTabelle::CZuordnungTabelle(std::function<void(size_t, Feld)> gewaehlt, QWidget* parent)
    : QTableWidget(parent), gewaehlt_(std::move(gewaehlt)) {
    setObjectName(QStringLiteral("spalten"));
    setMaximumHeight(170);
}

void CZuordnungTabelle::Fill(const Tabelle& liste, const Zuordnung& z) {
    // With a header row the samples start at row 1. The value is clamped so that an empty list
    // gives start 0 and the subtraction on the next line cannot wrap.
    const size_t start = std::min(z.kopfzeile ? size_t{1} : size_t{0}, liste.zeilen.size());
    // For example, 10 rows with a header give start 1 and min(3, 9) = 3 samples, while 2 rows with
    // a header give 1 sample.
    const size_t beispiele = std::min(kBeispielZeilen, liste.zeilen.size() - start);
    clear();
    setColumnCount(static_cast<int>(z.spalten.size()));
    setRowCount(static_cast<int>(1 + beispiele));
    QStringList titles;
    for (size_t c = 0; c < z.spalten.size(); ++c) {
        titles << QStringFromProgram(z.SpaltenTitel(c));
        auto* box = new QComboBox(this);
        box->setObjectName(QStringLiteral("feld%1").arg(c));
        // Item index f equals the Feld value, so the activated index casts straight back to a Feld
        // in the lambda, and Show can set the index from the Feld.
        for (int f = 0; f < kFeldAnzahl; ++f)
            box->addItem(QStringFromProgram(FeldTitel(static_cast<Feld>(f))));
        connect(box, &QComboBox::activated, this,
                [this, c](int index) { gewaehlt_(c, static_cast<Feld>(index)); });
        setCellWidget(0, static_cast<int>(c), box);
        for (size_t r = 0; r < beispiele; ++r)
            setItem(static_cast<int>(r + 1), static_cast<int>(c),
                    ImportZelle(Zelle(liste.zeilen[start + r], c)));
    }
    setHorizontalHeaderLabels(titles);
    Show(z);
    resizeColumnsToContents();
}

void CZuordnungTabelle::Show(const Zuordnung& z) {
    for (size_t c = 0; c < z.spalten.size(); ++c)
        if (auto* box = qobject_cast<QComboBox*>(cellWidget(0, static_cast<int>(c))))
            box->setCurrentIndex(static_cast<int>(z.spalten[c]));
}

}  // namespace korvane
