#pragma once

#include <QDialog>

#include "export/Export.h"

class QButtonGroup;
class QComboBox;

namespace korvane {

// "Exportieren": the format and, for CSV, one ranking or all lists into a folder.
class CDlgExport : public QDialog {
    Q_OBJECT
public:
    explicit CDlgExport(QWidget* parent = nullptr);

    ExportRequest Request() const;

private:
    void UpdateListeEnabled();

    QButtonGroup* formats_;
    QComboBox* liste_;
};

}  // namespace korvane
