// F1 in the main window and in its dialogs opens the guide's window at the page of the
// window or pane that has the focus, from the guide this build made (hilfe/ next to the
// program). Each window and the guide beside it are saved as pictures into the test log
// folder (Testing/Temporary/hilfe).
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>

#include "files/DocumentFiles.h"
#include "forms/Commands.h"
#include "scoring/Ranglisten.h"
#include "ui/WhenShown.h"
#include "ui/adapters/ModuleServices.h"
#include "ui/app/HilfeFenster.h"
#include "ui/app/MainWindowFixture.h"
#include "ui/dialogs/DlgEventDaten.h"
#include "ui/dialogs/DlgGruppen.h"
#include "ui/dialogs/DlgPrintAuswahl.h"
#include "ui/dialogs/DlgResultate.h"
#include "ui/dialogs/DlgSchuetze.h"
#include "ui/dialogs/DlgSektion.h"
#include "ui/panes/ListPane.h"
#include "ui/panes/ViewList.h"

namespace korvane {
namespace {

const std::filesystem::path kBuild = [] {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path();
}();

// The guide as the program finds it in this build tree.
class GebauteHilfe : public HelpView {
public:
    explicit GebauteHilfe(UserPrompt& prompt) : hilfe_(prompt) {}
    void ShowHelp(QWidget* owner, const std::string& page) override {
        hilfe_.Zeige(owner, (kBuild / "src/app/hilfe/korvane.qhc").string(), page);
    }

private:
    QtHilfe hilfe_;
};

class HilfeTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        UiServices services = WithDialogs();
        services.help = &hilfe;
        Create(services);
        // The sample competition, read as it is (the window's own open would lock the file).
        FileContext context{doc, prompt, clock};
        ASSERT_TRUE(LoadFile(context, KORVANE_TEST_DATA "/../../examples/jugendkurs-2024.krv"));
        ASSERT_GT(doc.GruppeCount(), 0u);
        frame->RebuildPanes(true);
        frame->resize(1000, 640);
        test::ShowActive(*frame);
        QDir().mkpath(Protokoll());
    }

    static QString Protokoll() {
        return QString::fromStdString((kBuild / "Testing/Temporary/hilfe").string());
    }
    static void Bild(QWidget& w, const QString& name) {
        w.grab().save(Protokoll() + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    // The guide's window of `owner`, once it shows its page; its page as
    // "seite.html#anker", empty when none opened.
    static std::string Geoeffnet(QWidget* owner, HilfeFenster** fenster = nullptr) {
        auto* hilfe = owner->findChild<HilfeFenster*>(QString(), Qt::FindDirectChildrenOnly);
        if (fenster) *fenster = hilfe;
        if (!hilfe || !QTest::qWaitForWindowExposed(hilfe)) return {};
        const QUrl seite = hilfe->Browser()->source();
        return (seite.fileName() + QLatin1Char('#') + seite.fragment()).toStdString();
    }

    GebauteHilfe hilfe{prompt};
};

TEST_F(HilfeTest, F1InTheMainWindowOpensThePageOfThePaneWithTheFocus) {
    struct Fall {
        const char* name;
        std::function<QWidget*()> fokus;
        const char* seite;
    } const faelle[] = {
        {"baum", [this] { return static_cast<QWidget*>(frame->Tree()); }, "fenster.html#baum"},
        {"liste", [this] { return static_cast<QWidget*>(frame->List()); }, "fenster.html#liste"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QWidget* fokus = f.fokus();
        fokus->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), fokus);
        QTest::keyClick(fokus, Qt::Key_F1);
        HilfeFenster* fenster = nullptr;
        EXPECT_EQ(Geoeffnet(frame.get(), &fenster), f.seite);
        ASSERT_NE(fenster, nullptr);
        EXPECT_EQ(fenster->windowTitle(), QStringLiteral("Hilfe"));
        Bild(*frame, QStringLiteral("hauptfenster-%1").arg(QLatin1String(f.name)));
        Bild(*fenster, QStringLiteral("hauptfenster-%1-hilfe").arg(QLatin1String(f.name)));
        fenster->close();
        test::ShowActive(*frame);
    }
    // "?" > "Hilfe" is the same command.
    frame->ListFrame()->OpenSearch();
    QTRY_VERIFY(QApplication::focusWidget() &&
                QApplication::focusWidget()->objectName() == QStringLiteral("suchfeld"));
    ASSERT_NE(frame->Action(cmd::kHilfe), nullptr);
    frame->Action(cmd::kHilfe)->trigger();
    EXPECT_EQ(Geoeffnet(frame.get()), "fenster.html#suchen");
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(HilfeTest, F1InADialogOpensItsPageBesideIt) {
    const int sektion = doc.SektionAt(0).id;
    const int gruppe = doc.GruppeAt(0).id;
    const int schuetze = doc.SchuetzeAt(0).id;
    struct Fall {
        const char* name;
        std::function<QDialog*()> dialog;
        const char* seite;
    } const faelle[] = {
        {"durchfuehrung", [&] { return new CDlgEventDaten(doc, prompt, frame.get()); },
         "vorbereiten.html#durchfuehrung"},
        {"sektion", [&] { return new CDlgSektion(doc, prompt, sektion, frame.get()); },
         "vorbereiten.html#sektionen"},
        {"gruppen", [&] { return new CDlgGruppen(doc, prompt, gruppe, frame.get()); },
         "vorbereiten.html#gruppen"},
        {"schuetze", [&] { return new CDlgSchuetze(frame.get(), doc, prompt, paths, schuetze); },
         "vorbereiten.html#schuetzen"},
        {"resultate-erfassen",
         [&] { return new CDlgResultate(frame.get(), doc, prompt, paths, dialogs); },
         "wettkampftag.html#resultate-erfassen"},
        {"ranglisten-drucken", [&] { return new CDlgPrintAuswahl(doc, frame.get()); },
         "rangverlesen.html#ranglisten-drucken"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        std::unique_ptr<QDialog> dialog(f.dialog());
        std::string seite;
        int gerollt = -1;
        bool nebenDemDialog = false;
        test::WhenModal<QDialog> dann([&](QDialog* d) {
            // F1 goes where the user types: the dialog's focus, once it has taken it.
            static_cast<void>(QTest::qWaitFor([d] {
                return QApplication::focusWidget() && QApplication::focusWidget()->window() == d;
            }));
            QWidget* fokus = QApplication::focusWidget();
            QTest::keyClick(fokus && fokus->window() == d ? fokus : d, Qt::Key_F1);
            HilfeFenster* fenster = nullptr;
            seite = Geoeffnet(d, &fenster);
            if (fenster) {
                // The guide is a window of the dialog's: usable while the dialog is open.
                nebenDemDialog =
                    !QApplication::activeModalWidget() || QApplication::activeModalWidget() == d;
                QApplication::processEvents();
                gerollt = fenster->Browser()->verticalScrollBar()->value();
                Bild(*d, QString::fromLatin1(f.name));
                Bild(*fenster, QStringLiteral("%1-hilfe").arg(QLatin1String(f.name)));
                fenster->close();
            }
            d->done(QDialog::Rejected);
        });
        dialog->exec();
        EXPECT_EQ(seite, f.seite);
        EXPECT_TRUE(nebenDemDialog);
        // The page shows its section: every one of these lies below the page's start.
        EXPECT_GT(gerollt, 0);
    }
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(HilfeTest, TheSearchFieldFindsTheWordsAcrossThePages) {
    frame->Action(cmd::kHilfe)->trigger();
    HilfeFenster* fenster = nullptr;
    ASSERT_FALSE(Geoeffnet(frame.get(), &fenster).empty());
    auto* suche = test::Child<QLineEdit>(*fenster, "hilfeSuche");
    auto* seiten = test::Child<QListWidget>(*fenster, "hilfeSeiten");
    ASSERT_TRUE(suche && seiten);
    EXPECT_GE(seiten->count(), 8) << "the contents while the field is empty";
    EXPECT_EQ(seiten->item(0)->text(), QStringLiteral("Korvane – Hilfe"));
    QTest::keyClicks(suche, QStringLiteral("kursteilnehmer rot"));
    QStringList gefunden;
    for (int i = 0; i < seiten->count(); ++i) gefunden << seiten->item(i)->text();
    EXPECT_TRUE(gefunden.contains(QStringLiteral("Häufige Fragen")))
        << gefunden.join(u',').toStdString();
    EXPECT_FALSE(gefunden.contains(QStringLiteral("Was ist neu")));
    QTest::keyClick(suche, Qt::Key_Return);
    EXPECT_FALSE(fenster->Browser()->textCursor().selectedText().isEmpty())
        << "the page opens at the first word found";
    Bild(*fenster, QStringLiteral("suche"));
}

// The program's own way: the guide found in hilfe/ next to the program, its window made by
// the print and export module, loaded at this first use.
TEST_F(HilfeTest, TheProgramsGuideComesFromTheModuleNextToIt) {
    FixedAppPaths programm{folder, (kBuild / "src/app").string() + "/"};
    ModuleServices modul(settings, prompt, chooser, programm);
    modul.ShowHelp(frame.get(), "rangverlesen.html#urkunden");
    ASSERT_TRUE(prompt.messages.empty()) << prompt.Last().text;
    // The module's window is of its own copy of the class: found by its name.
    auto* fenster = frame->findChild<QWidget*>(QStringLiteral("hilfeFenster"));
    ASSERT_NE(fenster, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster));
    EXPECT_EQ(fenster->windowTitle(), QStringLiteral("Hilfe"));
    auto* seite = fenster->findChild<QTextBrowser*>(QStringLiteral("hilfeSeite"));
    ASSERT_NE(seite, nullptr);
    EXPECT_EQ(seite->source().fileName(), QStringLiteral("rangverlesen.html"));
    EXPECT_EQ(seite->source().fragment(), QStringLiteral("urkunden"));
    EXPECT_TRUE(seite->toPlainText().contains(QStringLiteral("Urkunden drucken")));
    Bild(*fenster, QStringLiteral("modul"));
}

}  // namespace
}  // namespace korvane
