/*
 * Tests the print dialogs CDlgPrintAuswahl, CDlgStatistik and CDlgUrkunden, and QtPrintService,
 * which prints, previews or saves as PDF the ranking lists, section sheets and certificates. The
 * service is built over an in-memory settings store, a recording prompt and a scripted chooser.
 * Its hooks chooseAuswahl, chooseUrkunden and confirmPrint replace its own dialogs, and its
 * QPrinter is set to PDF output so printing writes a file. Tests check page and sheet counts, file
 * names, replace questions, refusals to overwrite the open file or to write into a pipe, and that
 * printing and exporting leave the document unchanged.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "core/AtomicFile.h"
#include "core/Clock.h"
#include "core/KVDoc.h"
#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"
#include "export/Export.h"
#include "files/KrvWriter.h"
#include "forms/AnzeigeForm.h"
#include "forms/LivePage.h"
#include "forms/UndoHistory.h"
#include "scoring/Ranglisten.h"
#include "support/RecordingPrompt.h"
#include "support/ScriptedFileChooser.h"
#include "support/TempFolder.h"
#include "ui/UiTestSupport.h"
#include "ui/WhenShown.h"
#include "ui/adapters/QtPrintService.h"
#include "ui/dialogs/DlgPrintAuswahl.h"
#include "ui/dialogs/DlgStatistik.h"
#include "ui/dialogs/DlgUrkunden.h"

namespace korvane {
namespace {

using test::AddSchuetze;
using test::AddSektion;
namespace fs = std::filesystem;

// Builds a QString from a UTF-8 source literal, for comparing widget texts with the German
// expectations.
QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

TEST(CDlgPrintAuswahl, TwelveChoicesAndTheSectionListSortedByName) {
    CKVDoc doc;
    // AddSektion returns the new section's id, which is kept to check SektionId later.
    const int zug = AddSektion(doc, "Zug");
    const int baer = AddSektion(doc, "B\xe4retswil");
    AddSektion(doc, "au");
    CDlgPrintAuswahl dlg(doc);
    EXPECT_EQ(dlg.windowTitle(), Q("Ranglisten drucken"));
    EXPECT_NE(dlg.findChild<QGroupBox*>(), nullptr);
    EXPECT_EQ(dlg.findChild<QGroupBox*>()->title(), Q("Was möchten Sie ausdrucken?"));
    const char* texts[] = {
        "Komplette Rangliste\n(Einzel, Gruppen einfach, Sektion, Leiter, "
        "Sektionen einzel)",
        "Sektionsrangliste",
        "Gruppenrangliste einfach",
        "Einzelrangliste",
        "Einzelrangliste pro Sektion (je 1 Exemplar)",
        "Einzelrangliste einer Sektion:",
        "Leiterrangliste",
        "Gruppenrangliste erweitert",
        "Jugendliche Gruppenrangliste einfach",
        "Jugendliche Gruppenrangliste erweitert",
        "Jugendliche Einzelrangliste",
        "Auszeichnungen"};
    // Radio buttons are named "auswahl1" to "auswahl12"; code - 1 indexes texts, and only code 1
    // starts checked.
    for (int code = 1; code <= 12; ++code) {
        auto* radio = dlg.findChild<QRadioButton*>(QStringLiteral("auswahl%1").arg(code));
        ASSERT_NE(radio, nullptr) << code;
        EXPECT_EQ(radio->text(), Q(texts[code - 1])) << code;
        EXPECT_EQ(radio->isChecked(), code == 1) << code;
    }
    auto* sektion = dlg.findChild<QComboBox*>(QStringLiteral("sektion"));
    // The combo sorts without regard to letter case, giving "au", "Bäretswil", "Zug". In plain
    // byte order the lowercase "au" would come last.
    ASSERT_EQ(sektion->count(), 3);
    EXPECT_EQ(sektion->itemText(0), Q("au"));
    EXPECT_EQ(sektion->itemText(1), Q("Bäretswil"));
    EXPECT_EQ(sektion->itemText(2), Q("Zug"));
    // The combo is enabled only for choice 6, the one whose text ends in a colon, and disabled
    // again by choice 7.
    EXPECT_FALSE(sektion->isEnabled());
    EXPECT_EQ(dlg.Code(), 1);

    dlg.findChild<QRadioButton*>(QStringLiteral("auswahl6"))->click();
    EXPECT_EQ(dlg.Code(), 6);
    EXPECT_TRUE(sektion->isEnabled());
    sektion->setCurrentIndex(2);
    // SektionId maps the combo's sorted entry back to the section id: index 2 gives Zug's id,
    // index 1 Bäretswil's.
    EXPECT_EQ(dlg.SektionId(), zug);
    sektion->setCurrentIndex(1);
    EXPECT_EQ(dlg.SektionId(), baer);
    dlg.findChild<QRadioButton*>(QStringLiteral("auswahl7"))->click();
    EXPECT_FALSE(sektion->isEnabled());
}

TEST(CDlgStatistik, ParticipantsAndAwardsOfTheCourses) {
    CKVDoc doc;
    const int s = AddSektion(doc, "S");
    // Course 1 gets three shooters with 90, 80 and 10 points, and the first of them is marked
    // female. Course 2 gets one shooter and the leaders' course one more.
    for (int p : {90, 80, 10}) AddSchuetze(doc, test::ShooterSpec{"A", "B", s, 1, p});
    doc.SchuetzeAt(0).flags = _schuetze::kFlagWeiblich;
    AddSchuetze(doc, test::ShooterSpec{"C", "D", s, 2, 10});
    AddSchuetze(doc, test::ShooterSpec{"L", "L", s, kKursLeiter, 99});
    CDlgStatistik dlg(doc);
    EXPECT_EQ(dlg.windowTitle(), Q("Statistik"));
    QTreeWidget* t = dlg.Teilnehmer();
    QTreeWidget* a = dlg.Auszeichnungen();
    // Seven rows in each list, row 6 being Total.
    ASSERT_EQ(t->topLevelItemCount(), 7);
    ASSERT_EQ(a->topLevelItemCount(), 7);
    EXPECT_EQ(t->headerItem()->text(3), Q("Männlich"));
    // Every text fits its column (at least 60 pixels): "100.00 %" is not cut to "100.00…".
    for (QTreeWidget* list : {t, a}) {
        // Each cell's text width plus a 6-pixel margin must fit its column.
        const QFontMetrics fm(list->font());
        for (int c = 0; c < 7; ++c) {
            EXPECT_GE(list->columnWidth(c), 60);
            for (int r = 0; r < list->topLevelItemCount(); ++r)
                EXPECT_LE(fm.horizontalAdvance(list->topLevelItem(r)->text(c)) + 6,
                          list->columnWidth(c))
                    << list->topLevelItem(r)->text(c).toStdString();
        }
    }
    auto row = [](QTreeWidget* list, int r) {
        QStringList cells;
        for (int c = 0; c < 7; ++c) cells << list->topLevelItem(r)->text(c);
        return cells.join(QLatin1Char('|'));
    };
    // Participants are counted against the total of 4, which leaves out the leader. Course 1 has 3
    // (3/4 = 75.00 %), 2 male (50.00 %) and 1 female (25.00 %). Its awards go to 90 and 80 but not
    // 10, and are counted against the course's 3: 2/3 = 66.67 %, 1/3 = 33.33 %. The award total is
    // 2/4 = 50.00 %.
    EXPECT_EQ(row(t, 0), Q("Kurs 1|3|75.00 %|2|50.00 %|1|25.00 %"));
    EXPECT_EQ(row(a, 0), Q("Kurs 1|2|66.67 %|1|33.33 %|1|33.33 %"));
    EXPECT_EQ(row(a, 6), Q("Total|2|50.00 %|1|25.00 %|1|25.00 %"));
    EXPECT_EQ(row(t, 2), Q("Kurs 3|0|0.00 %|0|0.00 %|0|0.00 %"));
    EXPECT_EQ(row(t, 6), Q("Total|4|100.00 %|3|75.00 %|1|25.00 %"));
}

// A control of a dialog by its objectName; the test stops when it is missing.
template <typename T>
T* Child(QObject& dialog, const char* name) {
    T* w = dialog.findChild<T*>(QString::fromUtf8(name));
    // gtest catches an exception thrown in a test body and reports it as a failure, so a missing
    // control ends the test with its name.
    if (!w) throw std::runtime_error(std::string("no control ") + name);
    return w;
}

TEST(CDlgUrkunden, ChoosesWhomAndTheFormatAndOffersPrintingOnlyWithCertificates) {
    CKVDoc doc;
    const int zug = AddSektion(doc, "Zug");
    const int au = AddSektion(doc, "Au");
    // Zug gets three course-1 shooters and one in course 2; Au stays empty.
    for (int p : {90, 80, 70}) AddSchuetze(doc, test::ShooterSpec{"A", "B", zug, 1, p});
    AddSchuetze(doc, test::ShooterSpec{"C", "D", zug, 2, 60});
    const Rankings rankings = ComputeRankings(doc);
    // The third argument is the title preset in the "titel" field.
    CDlgUrkunden dlg(doc, rankings, "Jungschützen-Wettschiessen 2024");
    EXPECT_EQ(dlg.windowTitle(), Q("Urkunden drucken"));
    auto* titel = Child<QLineEdit>(dlg, "titel");
    EXPECT_EQ(titel->text(), Q("Jungschützen-Wettschiessen 2024"));
    // The surrounding spaces are dropped: Wahl() at the end returns the title trimmed.
    titel->setText(Q(" Jugendschiessen Zug 2024 "));
    auto* summary = Child<QLabel>(dlg, "zusammenfassung");
    auto* erste = Child<QSpinBox>(dlg, "erste");
    auto* sektion = Child<QComboBox>(dlg, "sektion");
    auto* drucken = Child<QPushButton>(dlg, "btnDrucken");
    auto radio = [&dlg](const char* name) { return Child<QRadioButton>(dlg, name); };
    EXPECT_EQ(radio("satzAlle")->text(), Q("Alle Schützen mit Resultat (ohne Leiter)"));
    EXPECT_TRUE(radio("satzAlle")->isChecked());
    EXPECT_TRUE(radio("formatA4")->isChecked());
    // All shooters on A4: 4 certificates, one per sheet.
    EXPECT_EQ(summary->text(), Q("4 Urkunden auf 4 Blättern"));
    EXPECT_FALSE(erste->isEnabled());
    EXPECT_FALSE(sektion->isEnabled());

    // The first 1 of each course means course 1's best plus course 2's one shooter, 2
    // certificates. On A5 they fill 1 sheet, two to a sheet.
    radio("satzErste")->click();
    erste->setValue(1);
    radio("formatA5")->click();
    EXPECT_TRUE(erste->isEnabled());
    EXPECT_EQ(summary->text(), Q("2 Urkunden auf 1 Blatt"));

    // Au comes first by name and has no shooter: nothing to print.
    radio("satzSektion")->click();
    // Choosing by section preselects the first section by name, Au.
    EXPECT_EQ(sektion->currentData().toInt(), au);
    EXPECT_EQ(summary->text(), Q("Keine Urkunden für diese Auswahl"));
    EXPECT_FALSE(drucken->isEnabled());
    // Index 1 is Zug, which has shooters, so printing is enabled again.
    sektion->setCurrentIndex(1);
    EXPECT_TRUE(drucken->isEnabled());

    // The preview button accepts the dialog and records its action. Wahl keeps erste = 1, chosen
    // earlier for satzErste.
    Child<QPushButton>(dlg, "btnSeitenansicht")->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Aktion(), UrkundenAktion::Seitenansicht);
    EXPECT_EQ(dlg.Wahl(), (UrkundenWahl{UrkundenSatz::Sektion, 1, zug, UrkundenFormat::A5,
                                        "Jugendschiessen Zug 2024"}));
}

class PrintServiceTest : public ::testing::Test {
protected:
    // service is declared after settings, prompt and chooser, which it is handed, so they exist
    // first. Thirty equal shooters in one section and course make lists long enough for several
    // pages.
    PrintServiceTest() : service(settings, prompt, chooser) {
        doc.verein = "Org";
        const int s = AddSektion(doc, "S");
        for (int i = 0; i < 30; ++i) AddSchuetze(doc, test::ShooterSpec{"N", "V", s, 1, 80});
        doc.FindSektion(s)->kursbestand = 30;  // else printing first asks about it
        folder = test::MakeTempFolder();
    }
    CKVDoc doc;
    MemorySettingsStore settings;
    test::RecordingPrompt prompt;
    test::ScriptedFileChooser chooser;
    QtPrintService service;
    std::string folder;
};

TEST_F(PrintServiceTest, PdfOfTheChosenListsGoesWhereTheUserSaysOrTellsWhyNot) {
    // The hook replaces the selection dialog: the individual list, with section 0.
    service.chooseAuswahl = [](const CKVDoc&) { return PrintAuswahl{auswahl::kEinzel, 0}; };
    const std::string pdf = folder + "/einzel.pdf";
    // One answer per save: the first goes to the temp folder, the second into a folder that does
    // not exist, so the write fails.
    chooser.answers = {pdf, std::string("/nonexistent-korvane-folder/x.pdf")};
    QMainWindow window;
    // With a main window as parent, the service reports the saved path in its status bar.
    service.SaveRanglistenPdf(&window, doc);
    // The status bar says where it went, as the exports do.
    EXPECT_EQ(window.statusBar()->currentMessage(),
              QString::fromStdString("PDF gespeichert: " + pdf));
    ASSERT_EQ(chooser.saves.size(), 1u);
    EXPECT_EQ(chooser.saves[0].pattern, "*.pdf");
    EXPECT_EQ(chooser.saves[0].defaultExtension, "pdf");
    std::ifstream in(pdf, std::ios::binary);
    std::string head(5, '\0');
    in.read(head.data(), 5);
    // The file starts with the PDF signature.
    EXPECT_EQ(head, "%PDF-");
    EXPECT_TRUE(prompt.messages.empty());

    window.statusBar()->clearMessage();
    service.SaveRanglistenPdf(&window, doc);
    // A failed save leaves the status bar untouched.
    EXPECT_TRUE(window.statusBar()->currentMessage().isEmpty()) << "nothing was written";
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].heading, "Dateifehler");
    EXPECT_EQ(prompt.messages[0].text.rfind("Datei konnte nicht gespeichert werden:", 0), 0u);

    // Cancelling the selection asks for no file.
    service.chooseAuswahl = [](const CKVDoc&) { return std::optional<PrintAuswahl>(); };
    service.SaveRanglistenPdf(nullptr, doc);
    EXPECT_EQ(chooser.saves.size(), 2u);
}

// The open data file chosen as the PDF (directly or through a link) is refused and kept.
TEST_F(PrintServiceTest, SectionSheetsOneFileEachReplacedOnlyAfterAsking) {
    // The section name is stored as record bytes; its sheet's file name appears converted to UTF-8
    // below.
    const int zweite = AddSektion(doc,
                                  "Pistolen- und Gewehrsch\xFCtzen D\xFC"
                                  "bendorf");
    // A stored course count is given, so printing does not first ask about it.
    doc.FindSektion(zweite)->kursbestand = 5;
    AddSchuetze(doc, test::ShooterSpec{"A", "B", zweite, 1, 80});
    // A section without shooters gets no file: its sheet would carry no row.
    AddSektion(doc, "Leer");
    // Lists the folder's file names, sorted, so the comparison does not depend on directory order.
    auto names = [this] {
        std::vector<std::string> n;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            n.push_back(e.path().filename().string());
        std::sort(n.begin(), n.end());
        return n;
    };
    chooser.answers = {folder};
    // One file per section with shooters, named "Sektionsrangliste " plus the section name. "Leer"
    // has no shooters and gets none, so 2 files are written.
    service.SaveSektionsblaetterPdf(nullptr, doc);
    ASSERT_EQ(chooser.folders.size(), 1u);
    EXPECT_EQ(names(), (std::vector<std::string>{
                           "Sektionsrangliste Pistolen- und Gewehrschützen Dübendorf.pdf",
                           "Sektionsrangliste S.pdf"}));
    EXPECT_TRUE(prompt.messages.empty());

    // Again: the files are there; Nein leaves them, Ja replaces them.
    const std::string s = folder + "Sektionsrangliste S.pdf";
    std::ofstream(s) << "alt";
    chooser.answers = {folder};
    // The existing sheet brings the "Dateien ersetzen?" question; No leaves the 3-byte file as it
    // is.
    prompt.Answer(PromptAnswer::No);
    service.SaveSektionsblaetterPdf(nullptr, doc);
    EXPECT_EQ(prompt.Last().heading, "Dateien ersetzen?");
    std::ifstream alt(s);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(alt), {}), "alt");
    chooser.answers = {folder};
    prompt.Answer(PromptAnswer::Yes);
    // Yes replaces it with a real PDF.
    service.SaveSektionsblaetterPdf(nullptr, doc);
    std::ifstream neu(s);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(neu), {}).rfind("%PDF-", 0), 0u);
    // Still exactly 2 files after the replacement, so no temporary file is left behind.
    EXPECT_EQ(names().size(), 2u) << "no temporary file left";
}

TEST_F(PrintServiceTest, ThePdfNeverReplacesTheOpenFile) {
    service.chooseAuswahl = [](const CKVDoc&) { return PrintAuswahl{auswahl::kEinzel, 0}; };
    const std::string data = folder + "/wettkampf.pdf";
    std::ofstream(data) << "data";
    // A symlink to the open file: the service must recognise the target, not only the same path
    // text.
    std::filesystem::create_symlink(data, folder + "/link.pdf");
    doc.SetFilePath(data);
    for (const std::string& chosen : {data, folder + "/link.pdf"}) {
        chooser.answers = {chosen};
        // Messages are cleared per try, so each choice must bring exactly one refusal naming the
        // path as chosen.
        prompt.messages.clear();
        service.SaveRanglistenPdf(nullptr, doc);
        ASSERT_EQ(prompt.messages.size(), 1u) << chosen;
        EXPECT_EQ(prompt.Last().heading, "Dateifehler");
        EXPECT_EQ(prompt.Last().text,
                  "Datei konnte nicht gespeichert werden:\r\n" + chosen +
                      "\r\n\r\nIst die geladene Datei selbst; sie wird nicht überschrieben");
    }
    std::ifstream in(data);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "data");
}

// In the window a pipe chosen as a PDF (or planted among the section sheets) is refused at
// once with its message: without a reader, writing into it would hold the window up.
TEST_F(PrintServiceTest, APipeAsThePdfIsRefusedWithoutWaitingForAReader) {
    // SetDeviceOutputs is set globally, which is why it is reset to WriteInto at the end of the
    // test for later tests.
    SetDeviceOutputs(DeviceOutputs::Refuse);  // as the window and the module set it
    const std::string fifo = folder + "rangliste.pdf";
    // Named pipes are made both at the single PDF path and at the name of section S's sheet.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string sheet = folder + "Sektionsrangliste S.pdf";
    ASSERT_EQ(mkfifo(sheet.c_str(), 0600), 0);
    const std::string refused =
        "\r\n\r\nIst keine gewöhnliche Datei, sondern eine Pipe oder ein Gerät; bitte eine "
        "Datei wählen";
    service.chooseAuswahl = [](const CKVDoc&) { return PrintAuswahl{auswahl::kEinzel, 0}; };
    // The certificate order asks for a PDF, so it goes through the chooser to the pipe.
    service.chooseUrkunden = [](const CKVDoc&) {
        return UrkundenAuftrag{{UrkundenSatz::Alle, 3, 0, UrkundenFormat::A5}, UrkundenAktion::Pdf};
    };
    const struct {
        std::function<void()> command;
        std::string chosen;
        std::string refusedPath;
    } cases[] = {
        {[&] { service.SaveRanglistenPdf(nullptr, doc); }, fifo, fifo},
        {[&] { service.PrintUrkunden(nullptr, doc); }, fifo, fifo},
        // The sheet that is there is replaced after asking; a pipe there is not.
        {[&] { service.SaveSektionsblaetterPdf(nullptr, doc); }, folder, sheet},
    };
    for (const auto& c : cases) {
        chooser.answers = {c.chosen};
        prompt.messages.clear();
        // Only the section-sheet case meets an existing file. Yes gets past the replace question,
        // and the pipe is refused after it.
        if (c.chosen == folder) prompt.Answer(PromptAnswer::Yes);
        c.command();
        ASSERT_FALSE(prompt.messages.empty()) << c.refusedPath;
        EXPECT_EQ(prompt.Last().heading, "Dateifehler");
        EXPECT_EQ(prompt.Last().text,
                  "Datei konnte nicht gespeichert werden:\r\n" + c.refusedPath + refused);
    }
    SetDeviceOutputs(DeviceOutputs::WriteInto);
    // The pipe is still a pipe: nothing was written or swapped in at its path.
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
}

TEST_F(PrintServiceTest, ShownListPrintsItsPagesOrTellsWhenThePrinterDoesNotStart) {
    // Printer() gives the service's own printer by reference. PDF output makes printing write a
    // file with no real printer present.
    QPrinter& printer = service.Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(folder + "/liste.pdf"));
    std::vector<int> asked;
    // The hook receives the page count and returns true to go on printing.
    service.confirmPrint = [&asked](int pages) {
        asked.push_back(pages);
        return true;
    };
    // The date contains '/', which appears as '_' in the document name: "12./13.06.2024" becomes
    // "12._13.06.2024".
    doc.datum = "12./13.06.2024";
    service.PrintShownList(nullptr, doc, node::kEinzelrangliste);
    // The print dialog offers the document name as a PDF file's name: no "/" in it.
    EXPECT_EQ(printer.docName(), QStringLiteral("Rangliste Einzel – Org, 12._13.06.2024.pdf"));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], 2);  // 30 individuals: the statistics on a second page
    EXPECT_TRUE(fs::exists(folder + "/liste.pdf"));
    EXPECT_TRUE(prompt.messages.empty());

    // A printer file in a missing folder cannot start. confirmPrint is still asked first (asked
    // grows to 2), and then the message is shown.
    printer.setOutputFileName(QStringLiteral("/nonexistent-korvane-folder/liste.pdf"));
    service.PrintShownList(nullptr, doc, node::kEinzelrangliste);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, "Der Druckauftrag konnte nicht gestartet werden.");

    // Nothing is printed for the shooter entry list.
    service.PrintShownList(nullptr, doc, node::kSchuetzen);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(prompt.messages.size(), 2u);
}

TEST_F(PrintServiceTest, PreviewShowsTheShownListAndKeepsItsPageCount) {
    // A stored value of 2 opens the preview in facing pages. Switching to a single page in the
    // preview is stored back as 1.
    settings::kPreviewPages.Write(settings, 2);
    service.Printer().setOutputFormat(QPrinter::PdfFormat);
    int shownPages = -1;
    bool facing = false;
    // The lambda records the page count and view mode before changing the mode, then closes the
    // preview.
    test::WhenModal<QPrintPreviewDialog> whenShown([&](QPrintPreviewDialog* preview) {
        auto* view = preview->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(view, nullptr);
        shownPages = view->pageCount();
        facing = view->viewMode() == QPrintPreviewWidget::FacingPagesView;
        view->setViewMode(QPrintPreviewWidget::SinglePageView);
        preview->close();
    });
    service.PreviewShownList(nullptr, doc, node::kEinzelrangliste);
    EXPECT_EQ(shownPages, 2);
    EXPECT_TRUE(facing);
    EXPECT_EQ(settings::kPreviewPages.Read(settings), 1);
}

TEST_F(PrintServiceTest, CertificatesArePrintedPreviewedOrSavedAsChosen) {
    QPrinter& printer = service.Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    const std::string printed = folder + "/gedruckt.pdf";
    printer.setOutputFileName(QString::fromStdString(printed));
    // Fields in order: all shooters, 3 (the count used for "first per course"), section 0 and A5.
    // The action is printing.
    UrkundenAuftrag auftrag{{UrkundenSatz::Alle, 3, 0, UrkundenFormat::A5},
                            UrkundenAktion::Drucken};
    // The hook returns auftrag by reference, so later changes to auftrag drive the following
    // calls.
    service.chooseUrkunden = [&auftrag](const CKVDoc&) { return auftrag; };
    std::vector<int> asked;
    service.confirmPrint = [&asked](int sheets) {
        asked.push_back(sheets);
        return true;
    };
    service.PrintUrkunden(nullptr, doc);
    EXPECT_EQ(asked, std::vector<int>{15});  // 30 shooters, two to a sheet
    EXPECT_TRUE(fs::exists(printed));

    // The same order as a preview: 15 pages, one per A5 sheet.
    auftrag.aktion = UrkundenAktion::Seitenansicht;
    int shownPages = -1;
    test::WhenModal<QPrintPreviewDialog> whenShown([&](QPrintPreviewDialog* preview) {
        shownPages = preview->findChild<QPrintPreviewWidget*>()->pageCount();
        preview->close();
    });
    service.PrintUrkunden(nullptr, doc);
    EXPECT_EQ(shownPages, 15);

    // The first 2 of each course as a PDF. All 30 are in course 1, so the PDF holds 2 pages.
    auftrag = {{UrkundenSatz::ErsteJeKurs, 2}, UrkundenAktion::Pdf};
    const std::string pdf = folder + "/urkunden.pdf";
    chooser.answers = {pdf};
    // The year in the document matches the year in the title, which is what lets the title be
    // remembered.
    doc.jahr = 2024;
    auftrag.wahl.titel = "Jugendschiessen Zug 2024";
    QMainWindow window;
    service.PrintUrkunden(&window, doc);
    EXPECT_EQ(window.statusBar()->currentMessage(),
              QString::fromStdString("Urkunden als PDF gespeichert: " + pdf));
    // The headline is remembered, and offered with next year's year in next year's file.
    EXPECT_EQ(settings::kUrkundenTitel.Read(settings), "Jugendschiessen Zug 2024");
    doc.jahr = 2025;
    // The next year's suggestion replaces 2024 with 2025.
    EXPECT_EQ(UrkundenForm::TitelVorschlag(settings, doc), "Jugendschiessen Zug 2025");
    // Storing this title (the event's own default, as preset in the dialog test above) clears the
    // stored title.
    UrkundenForm::TitelMerken(settings, doc, "Jungschützen-Wettschiessen 2025");
    EXPECT_EQ(settings::kUrkundenTitel.Read(settings), "") << "the event's own follows the event";
    ASSERT_EQ(chooser.saves.size(), 1u);
    std::ifstream in(pdf, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
    EXPECT_NE(bytes.find("/Count 2"), std::string::npos);  // the first two of course 1
    EXPECT_TRUE(prompt.messages.empty());
    // Saving as PDF never calls confirmPrint; only the first print did.
    EXPECT_EQ(asked.size(), 1u);

    // Cancelled: nothing is printed or asked.
    service.chooseUrkunden = [](const CKVDoc&) { return std::optional<UrkundenAuftrag>(); };
    // A cancelled choice: neither confirmPrint nor the chooser is asked.
    service.PrintUrkunden(nullptr, doc);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(chooser.saves.size(), 1u);
}

// Printing every selection and every shown list, the certificates, a PDF, every export
// and the display only read the document, also one whose stored figures the rankings
// compute otherwise: its bytes, modified flag, change count and undo history stay, and
// the live page is not written again.
TEST(ReadingTheRankings, LeavesTheDocumentAsItWas) {
    // Runs once unmodified and once modified, to show the flag is neither cleared nor set.
    for (const bool modified : {false, true}) {
        CKVDoc doc;
        doc.verein = "Org";
        // A's and B's stored count of competitors is 0: both results are 0.000, and the
        // tie-break counts them again. G's stored points are stale.
        const int a = AddSektion(doc, "A");
        const int b = AddSektion(doc, "B");
        const int g = test::AddGruppe(doc, a, "G");
        for (int i = 0; i < 4; ++i)
            AddSchuetze(doc, test::ShooterSpec{"N", "V", a, 1, 80 - i, 0, g});
        AddSchuetze(doc, test::ShooterSpec{"M", "W", b, 2, 79});
        AddSchuetze(doc, test::ShooterSpec{"L", "K", b, kKursLeiter, 90});
        doc.FindSektion(a)->kursbestand = 4;  // else printing first asks about it
        doc.FindSektion(b)->kursbestand = 1;
        // A's four group shooters have 80, 79, 78 and 77 points, so the computed group points are
        // 314 against the stored 7. A's computed competitors are 4 against the stored 0.
        doc.FindGruppe(g)->punkte = 7;
        doc.SetModified(modified);
        const Rankings computed = ComputeRankings(doc);
        ASSERT_EQ(computed.FindSektion(a)->wettkampf, 4);
        ASSERT_EQ(computed.FindGruppe(g)->punkte, 314);

        // Snapshot of the serialized document and its change count, for comparison at the end.
        const std::string bytes = WriteKrvDaten(doc);
        const uint64_t changes = doc.ChangeCount();
        UndoHistory history;
        // The history starts from the current state. Record returns false below when it finds
        // nothing changed.
        history.Reset(doc);
        const test::TempDir folder;
        FixedClock clock{DateTime::Make(2024, 5, 17, 10, 0, 0)};
        // The live page is written once and then removed. Any later rewrite would therefore make
        // it exist again.
        LivePage live(doc, clock, {true, folder.Path(), 5});
        live.Configure({true, folder.Path(), 5});
        live.Flush();
        const std::string page = folder / kLivePageFileName;
        ASSERT_TRUE(fs::remove(page));

        MemorySettingsStore settings;
        test::RecordingPrompt prompt;
        test::ScriptedFileChooser chooser;
        QtPrintService service(settings, prompt, chooser);
        service.Printer().setOutputFormat(QPrinter::PdfFormat);
        service.Printer().setOutputFileName(QString::fromStdString(folder / "druck.pdf"));
        service.confirmPrint = [](int) { return true; };
        // Every selection code from kErste to kLetzte, each with section a.
        for (int code = auswahl::kErste; code <= auswahl::kLetzte; ++code) {
            service.chooseAuswahl = [code, a](const CKVDoc&) { return PrintAuswahl{code, a}; };
            service.PrintRanglisten(nullptr, doc);
        }
        // Every ranking node, plus the section overview, section a and all sections.
        std::vector<NodeCode> nodes(std::begin(node::kRanglisten), std::end(node::kRanglisten));
        nodes.insert(nodes.end(), {node::kSektionen, SektionNode(a), node::kAlleSektionen});
        for (NodeCode code : nodes) service.PrintShownList(nullptr, doc, code);
        chooser.answers = {folder / "ranglisten.pdf"};
        service.SaveRanglistenPdf(nullptr, doc);
        service.chooseUrkunden = [](const CKVDoc&) {
            return UrkundenAuftrag{{UrkundenSatz::Alle, 3, 0, UrkundenFormat::A4},
                                   UrkundenAktion::Drucken};
        };
        service.PrintUrkunden(nullptr, doc);
        // Each export format is written from freshly computed rankings and must return a false
        // result.
        for (ExportFormat format : {ExportFormat::Xlsx, ExportFormat::Csv, ExportFormat::Html})
            EXPECT_FALSE(
                ExportDocument(doc, ComputeRankings(doc), {format, {}},
                               folder / ("export." + std::string(FileTypeOf(format).extension))));
        // The display form over the same nodes; Refresh must report success.
        AnzeigeForm anzeige(clock, {nodes, 10});
        EXPECT_TRUE(anzeige.Refresh(doc));
        EXPECT_TRUE(fs::exists(folder / "ranglisten.pdf"));
        EXPECT_TRUE(prompt.messages.empty());

        EXPECT_EQ(WriteKrvDaten(doc), bytes) << modified;
        EXPECT_EQ(doc.IsModified(), modified);
        EXPECT_EQ(doc.ChangeCount(), changes);
        EXPECT_FALSE(history.Record(doc, "Ranglisten drucken"));
        EXPECT_FALSE(history.CanUndo());
        // Advance the clock and check the live page again; a changed document would be written out
        // anew.
        clock.Advance(60'000);
        live.Check();
        live.Flush();
        EXPECT_FALSE(fs::exists(page)) << "the live page was written again";
    }
}

}  // namespace
}  // namespace korvane
