#pragma once

#include <QTableWidget>
#include <functional>

#include "imports/Tabelle.h"
#include "imports/Zuordnung.h"

namespace korvane {

// The columns of an imported list, each headed by its heading and a choice of field,
// with the first data rows below so the user sees what a column holds. A choice calls
// `gewaehlt`; Show sets every choice from the mapping again (a field may have left
// another column).
class CZuordnungTabelle : public QTableWidget {
public:
    CZuordnungTabelle(std::function<void(size_t, Feld)> gewaehlt, QWidget* parent);

    void Fill(const Tabelle& liste, const Zuordnung& zuordnung);
    void Show(const Zuordnung& zuordnung);

private:
    std::function<void(size_t, Feld)> gewaehlt_;
};

// A read-only cell.
QTableWidgetItem* ImportZelle(const std::string& text);

}  // namespace korvane
