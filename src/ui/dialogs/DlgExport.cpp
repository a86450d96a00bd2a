#include "ui/dialogs/DlgExport.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "lists/RanglistenZeilen.h"
#include "ui/dialogs/DialogFields.h"

namespace korvane {

namespace {

// The entry of the list box that exports every list into a folder.
constexpr qlonglong kAlleListen = 0;

}  // namespace

CDlgExport::CDlgExport(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgExport"));
    setWindowTitle(QStringLiteral("Exportieren"));

    auto* group = new QGroupBox(QStringLiteral("Format"), this);
    auto* inner = new QVBoxLayout(group);
    formats_ = new QButtonGroup(this);
    struct Choice {
        ExportFormat format;
        const char* text;
        const char* name;
    } choices[] = {
        {ExportFormat::Xlsx, "Excel-Arbeitsmappe (.xlsx): alle Ranglisten und die Statistik",
         "formatXlsx"},
        {ExportFormat::Html, "Webseite (.html): alle Ranglisten und die Statistik", "formatHtml"},
        {ExportFormat::Csv, "CSV (.csv) für Tabellenprogramme:", "formatCsv"},
    };
    for (const Choice& c : choices) {
        auto* radio = new QRadioButton(QString::fromUtf8(c.text), group);
        radio->setObjectName(QString::fromUtf8(c.name));
        formats_->addButton(radio, static_cast<int>(c.format));
        inner->addWidget(radio);
    }
    formats_->button(static_cast<int>(ExportFormat::Xlsx))->setChecked(true);

    liste_ = new QComboBox(group);
    liste_->setObjectName(QStringLiteral("liste"));
    for (NodeCode code : node::kRanglisten)
        liste_->addItem(QString::fromStdString(NodeTitle(code)), QVariant::fromValue(code));
    liste_->addItem(QStringLiteral("Alle Listen in einen Ordner"), kAlleListen);
    auto* listeLabel = new QLabel(QStringLiteral("&Liste:"), group);
    listeLabel->setBuddy(liste_);
    auto* row = new QHBoxLayout;
    row->addSpacing(20);
    row->addWidget(listeLabel);
    row->addWidget(liste_, 1);
    inner->addLayout(row);
    connect(formats_, &QButtonGroup::idClicked, this, [this] { UpdateListeEnabled(); });
    UpdateListeEnabled();

    LayOutWithActionAndCancel(this, group, QStringLiteral("Exportieren..."),
                              QStringLiteral("btnExportieren"));
}

ExportRequest CDlgExport::Request() const {
    ExportRequest r;
    r.format = static_cast<ExportFormat>(formats_->checkedId());
    if (r.format == ExportFormat::Csv) {
        const qlonglong code = liste_->currentData().toLongLong();
        if (code != kAlleListen) r.csvList = code;
    }
    return r;
}

void CDlgExport::UpdateListeEnabled() {
    liste_->setEnabled(formats_->checkedId() == static_cast<int>(ExportFormat::Csv));
}

}  // namespace korvane
