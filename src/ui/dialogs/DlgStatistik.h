#pragma once

#include <QDialog>

class QTreeWidget;

namespace korvane {

class CKVDoc;

// "Statistik": participants and awards of the six course years, split by sex.
class CDlgStatistik : public QDialog {
    Q_OBJECT
public:
    explicit CDlgStatistik(const CKVDoc& doc, QWidget* parent = nullptr);

    QTreeWidget* Teilnehmer() const { return teilnehmer_; }
    QTreeWidget* Auszeichnungen() const { return auszeichnungen_; }

private:
    QTreeWidget* teilnehmer_;
    QTreeWidget* auszeichnungen_;
};

}  // namespace korvane
