#pragma once

#include <QDialog>

#include "export/Export.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QRadioButton;

namespace korvane {

// "Exportieren": the format; for CSV one list or all lists into a folder, and the decimal
// comma; for the web page whether the results are provisional or final.
class CDlgExport : public QDialog {
    Q_OBJECT
public:
    explicit CDlgExport(QWidget* parent = nullptr);

    ExportRequest Request() const;

private:
    void UpdateEnabled();

    QButtonGroup* formats_;
    QComboBox* liste_;
    QCheckBox* dezimalKomma_;
    QGroupBox* stand_;
    QRadioButton* provisorisch_;
};

}  // namespace korvane
