/*
 * Tests the export dialog CDlgExport and QtExportService. The service gets a format from that
 * dialog or from the replaceable chooseFormat, then asks the chooser for a file, or for a folder
 * when all CSV lists are wanted. It writes the export and reports problems through the prompt. The
 * fixture gives each test a one-shooter competition, a fresh temporary folder, a recording prompt
 * and a scripted chooser. Tests either drive the real modal dialog through WhenModal or set
 * chooseFormat to skip it, then check the filter offered, the written files and the exact wording
 * of errors and warnings.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "support/RecordingPrompt.h"
#include "ui/UiTestSupport.h"
#include "ui/WhenShown.h"
#include "ui/adapters/QtExportService.h"
#include "ui/dialogs/DlgExport.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

// The smallest competition the exports are run on here: one section with one shooter in it.
void Competition(CKVDoc& doc) {
    doc.verein = "Adler";
    doc.jahr = 2026;
    const int s = test::AddSektion(doc, "Adler");
    test::AddSchuetze(doc, {"M\xfcller", "Jan", s, 1, 80});
}

TEST(CDlgExport, TheListAndTheDecimalCommaForCsvTheStandForTheWebPage) {
    CDlgExport dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Exportieren"));
    auto* xlsx = dlg.findChild<QRadioButton*>(QStringLiteral("formatXlsx"));
    auto* csv = dlg.findChild<QRadioButton*>(QStringLiteral("formatCsv"));
    auto* html = dlg.findChild<QRadioButton*>(QStringLiteral("formatHtml"));
    auto* liste = dlg.findChild<QComboBox*>(QStringLiteral("liste"));
    auto* komma = dlg.findChild<QCheckBox*>(QStringLiteral("dezimalKomma"));
    auto* provisorisch = dlg.findChild<QRadioButton*>(QStringLiteral("standProvisorisch"));
    auto* definitiv = dlg.findChild<QRadioButton*>(QStringLiteral("standDefinitiv"));
    ASSERT_TRUE(xlsx && csv && html && liste && komma && provisorisch && definitiv);
    // Xlsx is preselected. The list and decimal-comma controls serve only CSV and the stand only
    // HTML, so all three start disabled.
    EXPECT_TRUE(xlsx->isChecked());
    EXPECT_FALSE(liste->isEnabled());
    EXPECT_FALSE(komma->isEnabled());
    EXPECT_FALSE(definitiv->isEnabled());
    EXPECT_EQ(dlg.Request().format, ExportFormat::Xlsx);

    // Eight entries. The last, index 7, stands for all lists and yields an empty csvList.
    ASSERT_EQ(liste->count(), 8);
    EXPECT_EQ(liste->itemText(0), QStringLiteral("Sektionsrangliste"));
    EXPECT_EQ(liste->itemText(6), QStringLiteral("Teilnehmerliste (für den Verband)"));
    EXPECT_EQ(liste->itemText(7), QStringLiteral("Alle Listen in einen Ordner"));
    QTest::mouseClick(csv, Qt::LeftButton);
    EXPECT_TRUE(liste->isEnabled());
    EXPECT_TRUE(komma->isEnabled());
    EXPECT_FALSE(komma->isChecked());  // the Swiss decimal point unless asked
    // Index 3 maps to "einzel" and index 6 to "teilnehmer". Index 7 gives an empty csvList, which
    // later sends the service to the folder chooser.
    liste->setCurrentIndex(3);
    EXPECT_EQ(dlg.Request().format, ExportFormat::Csv);
    EXPECT_EQ(dlg.Request().csvList, "einzel");
    EXPECT_FALSE(dlg.Request().decimalComma);
    komma->setChecked(true);
    EXPECT_TRUE(dlg.Request().decimalComma);
    liste->setCurrentIndex(6);
    EXPECT_EQ(dlg.Request().csvList, "teilnehmer");
    liste->setCurrentIndex(7);
    EXPECT_TRUE(dlg.Request().csvList.empty());

    // The web page is provisional unless the user says otherwise.
    QTest::mouseClick(html, Qt::LeftButton);
    // Switching to HTML disables the comma box and enables the stand, with provisional
    // preselected.
    EXPECT_FALSE(komma->isEnabled());
    EXPECT_TRUE(definitiv->isEnabled());
    EXPECT_TRUE(provisorisch->isChecked());
    EXPECT_EQ(dlg.Request().stand, ExportStand::Provisorisch);
    // The comma box was checked for CSV above, yet the request reports no decimal comma once HTML
    // is chosen.
    EXPECT_FALSE(dlg.Request().decimalComma);
    QTest::mouseClick(definitiv, Qt::LeftButton);
    EXPECT_EQ(dlg.Request().stand, ExportStand::Definitiv);
}

class ExportServiceTest : public ::testing::Test {
protected:
    // service is declared after prompt and chooser, which it is handed, so they are constructed
    // first.
    ExportServiceTest() : folder(test::MakeTempFolder()), service(prompt, chooser) {
        Competition(doc);
    }

    std::string folder;
    CKVDoc doc;
    test::RecordingPrompt prompt;
    test::ScriptedFileChooser chooser;
    QtExportService service;
};

// The real dialog: the web page chosen with the keyboard and the mouse, then the save
// dialog with the page's filter.
TEST_F(ExportServiceTest, DialogThenSaveDialogWithTheFormatsFilter) {
    const std::string path = folder + "ranglisten.html";
    // The chooser hands out one queued answer per dialog it is asked to show.
    chooser.answers = {path};
    // The lambda runs once the dialog is shown modally: it chooses the web page and clicks the
    // export button.
    test::WhenModal<CDlgExport> whenShown([](CDlgExport* dlg) {
        QTest::mouseClick(dlg->findChild<QRadioButton*>(QStringLiteral("formatHtml")),
                          Qt::LeftButton);
        QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("btnExportieren")),
                          Qt::LeftButton);
    });
    service.ExportRanglisten(nullptr, doc);
    // Done confirms that the dialog was actually shown and the lambda ran.
    EXPECT_TRUE(whenShown.Done());
    ASSERT_EQ(chooser.saves.size(), 1u);
    EXPECT_EQ(chooser.saves[0].filterText, "Webseiten (*.html)");
    EXPECT_EQ(chooser.saves[0].pattern, "*.html");
    EXPECT_EQ(chooser.saves[0].defaultExtension, "html");
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_TRUE(fs::exists(path));
}

TEST_F(ExportServiceTest, CancelInTheDialogAsksForNoFile) {
    test::WhenModal<CDlgExport> whenShown(
        [](CDlgExport* dlg) { QTest::keyClick(dlg, Qt::Key_Escape); });
    service.ExportRanglisten(nullptr, doc);
    EXPECT_TRUE(chooser.saves.empty());
    EXPECT_TRUE(chooser.folders.empty());
}

TEST_F(ExportServiceTest, AFailureIsToldOnceAsAFileError) {
    // chooseFormat replaces the dialog; the request carries only a format, with all other fields
    // default.
    service.chooseFormat = [] { return ExportRequest{ExportFormat::Xlsx, {}}; };
    // The folder "fehlt" does not exist, so writing fails with the not-found reason.
    const std::string path = folder + "fehlt/ranglisten.xlsx";
    chooser.answers = {path};
    service.ExportRanglisten(nullptr, doc);
    ASSERT_EQ(chooser.saves.size(), 1u);
    EXPECT_EQ(chooser.saves[0].filterText, "Excel-Arbeitsmappen (*.xlsx)");
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().heading, "Dateifehler");
    // The message is the fixed first line, the path, a blank line and the reason, joined by \r\n.
    EXPECT_EQ(prompt.Last().text, "Datei konnte nicht gespeichert werden:\r\n" + path + "\r\n\r\n" +
                                      "Datei oder Ordner nicht gefunden");
    EXPECT_EQ(prompt.Last().icon, PromptIcon::Exclamation);
}

// A text longer than a workbook cell holds is shortened, and the user is told so once the
// workbook is written.
TEST_F(ExportServiceTest, AShortenedCellIsToldAsAWarning) {
    // A 40000-character surname exceeds the 32767-character cell limit. One long name yields "2
    // Texte", so the count is per shortened cell, not per shooter.
    test::AddSchuetze(doc, {std::string(40000, 'L'), "Lang", doc.SektionAt(0).id, 1, 70});
    service.chooseFormat = [] { return ExportRequest{ExportFormat::Xlsx, {}}; };
    const std::string path = folder + "ranglisten.xlsx";
    chooser.answers = {path};
    service.ExportRanglisten(nullptr, doc);
    EXPECT_TRUE(fs::exists(path));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().heading, "Exportieren");
    // rfind with position 0 tests only for a prefix, so later text in the message is not checked.
    EXPECT_EQ(prompt.Last().text.rfind("2 Texte hatten mehr als 32767 Zeichen", 0), 0u)
        << prompt.Last().text;
    EXPECT_EQ(prompt.Last().icon, PromptIcon::Exclamation);
}

TEST_F(ExportServiceTest, TheOpenFileIsNeverTheExport) {
    // The chosen save path is the document's own file path.
    service.chooseFormat = [] { return ExportRequest{ExportFormat::Html, {}}; };
    const std::string data = folder + "wettkampf.krv";
    std::ofstream(data) << "data";
    doc.SetFilePath(data);
    chooser.answers = {data};
    service.ExportRanglisten(nullptr, doc);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().text, "Datei konnte nicht gespeichert werden:\r\n" + data +
                                      "\r\n\r\nIst die geladene Datei selbst; sie wird "
                                      "nicht überschrieben");
    std::ifstream in(data);
    // The data file still holds its four bytes.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "data");
}

// All lists go into a folder; files of an earlier export there are replaced only when
// the user agrees.
TEST_F(ExportServiceTest, AllListsIntoAFolderAskBeforeReplacing) {
    // An empty csvList sends the service to the folder chooser. The first export into the empty
    // folder writes without asking.
    service.chooseFormat = [] { return ExportRequest{ExportFormat::Csv, {}}; };
    chooser.answers = {folder};
    service.ExportRanglisten(nullptr, doc);
    ASSERT_EQ(chooser.folders.size(), 1u);
    EXPECT_TRUE(prompt.messages.empty());
    ASSERT_TRUE(fs::exists(folder + "statistik.csv"));
    // A 3-byte einzel.csv stands in the folder as the file of an earlier export.
    std::ofstream(folder + "einzel.csv") << "alt";

    chooser.answers = {folder};
    // The queued No answers the replace question, so the 3-byte file stays.
    prompt.Answer(PromptAnswer::No);
    service.ExportRanglisten(nullptr, doc);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().buttons, PromptButtons::YesNo);
    EXPECT_EQ(prompt.Last().defaultAnswer, PromptAnswer::No);
    EXPECT_EQ(fs::file_size(folder + "einzel.csv"), 3u);

    chooser.answers = {folder};
    // With Yes the file is replaced by the real list, which is longer than 3 bytes.
    prompt.Answer(PromptAnswer::Yes);
    service.ExportRanglisten(nullptr, doc);
    EXPECT_GT(fs::file_size(folder + "einzel.csv"), 3u);
}

}  // namespace
}  // namespace korvane
