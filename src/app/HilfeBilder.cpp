// Makes the pictures of the user guide (docs/hilfe) from the program's own windows: the
// main window and the dialogs the guide shows, filled from a competition file, each
// saved as PNG into a folder. Runs at build time on Qt's offscreen platform:
//   korvane-hilfe-bilder COMPETITION.krv FOLDER
#include <QApplication>
#include <QDir>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/KVDoc.h"
#include "core/RecentFileList.h"
#include "core/SettingsStore.h"
#include "core/UserPrompt.h"
#include "files/DocumentFiles.h"
#include "forms/FileChooser.h"
#include "lists/RanglistenZeilen.h"
#include "scoring/Ranglisten.h"
#include "ui/app/MainFrame.h"
#include "ui/dialogs/DlgEventDaten.h"
#include "ui/dialogs/DlgGruppen.h"
#include "ui/dialogs/DlgPrintAuswahl.h"
#include "ui/dialogs/DlgResultate.h"
#include "ui/dialogs/DlgSchuetze.h"
#include "ui/dialogs/DlgSektion.h"
#include "ui/dialogs/DlgUrkunden.h"
#include "ui/dialogs/QtRecordDialogs.h"
#include "ui/panes/KVView.h"

namespace korvane {
namespace {

// No window of the pictures asks anything; a message would be a fault of the pictures.
class KeinePrompts : public UserPrompt {
public:
    PromptResult Show(const PromptMessage& message) override {
        std::fprintf(stderr, "korvane-hilfe-bilder: %s: %s\n", message.heading.c_str(),
                     message.text.c_str());
        ++messages;
        return {PromptAnswer::No, false};
    }
    std::optional<std::string> Input(const InputRequest&) override { return std::nullopt; }
    int messages = 0;
};

class KeineDateiwahl : public FileChooser {
public:
    std::optional<std::string> ChooseOpen(const FileDialogOptions&) override {
        return std::nullopt;
    }
    std::optional<std::string> ChooseSave(const FileDialogOptions&) override {
        return std::nullopt;
    }
};

bool Speichere(QWidget& w, const QString& ordner, const char* name) {
    w.show();
    // Laid out and painted as on a screen.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    const QString pfad = ordner + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
    if (w.grab().save(pfad)) return true;
    std::fprintf(stderr, "korvane-hilfe-bilder: %s kann nicht geschrieben werden\n",
                 pfad.toLocal8Bit().constData());
    return false;
}

int Bilder(const std::string& datei, const QString& ordner) {
    QDir().mkpath(ordner);
    KeinePrompts prompt;
    KeineDateiwahl chooser;
    FixedClock clock{DateTime::Make(2024, 6, 1, 16, 0, 0)};
    // The window's own files (recovery copy, master data) go to a folder of their own.
    QTemporaryDir programmOrdner;
    const std::string programm = programmOrdner.path().toStdString() + '/';
    FixedAppPaths paths{programm, programm};
    MemorySettingsStore settings;
    RecentFileList recent{4};
    CKVDoc doc;
    FileContext context{doc, prompt, clock};
    if (!LoadFile(context, datei)) {
        std::fprintf(stderr, "korvane-hilfe-bilder: %s kann nicht geladen werden\n", datei.c_str());
        return 1;
    }
    if (doc.SektionCount() == 0 || doc.GruppeCount() == 0 || doc.SchuetzeCount() == 0) {
        std::fprintf(stderr, "korvane-hilfe-bilder: %s hat keine Sektion, Gruppe oder Schützen\n",
                     datei.c_str());
        return 1;
    }
    QtRecordDialogs dialogs(prompt, paths);
    UiServices services;
    services.dialogs = &dialogs;
    MainFrameDeps deps{doc, settings, prompt, chooser, clock, paths, recent, services, false};
    CMainFrame frame(deps);
    frame.RebuildPanes(true);
    frame.resize(1000, 640);
    frame.Tree()->expandAll();
    frame.Tree()->setCurrentItem(frame.Tree()->FindNode(node::kEinzelrangliste));

    bool ok = Speichere(frame, ordner, "hauptfenster");
    const auto dialog = [&](QWidget* w, const char* name) {
        std::unique_ptr<QWidget> owned(w);
        ok = Speichere(*w, ordner, name) && ok;
    };
    // A shooter with a group and a result shows the whole dialog.
    int schuetzeId = doc.SchuetzeAt(0).id;
    for (const auto& s : doc.Schuetzen())
        if (s->gruppe != 0 && s->punkte > 0) {
            schuetzeId = s->id;
            break;
        }
    dialog(new CDlgEventDaten(doc, prompt, &frame), "durchfuehrung");
    dialog(new CDlgSektion(doc, prompt, doc.SektionAt(0).id, &frame), "sektion");
    dialog(new CDlgGruppen(doc, prompt, doc.GruppeAt(0).id, &frame), "gruppen");
    dialog(new CDlgSchuetze(&frame, doc, prompt, paths, schuetzeId), "schuetze");
    dialog(new CDlgResultate(&frame, doc, prompt, paths, dialogs), "resultate-erfassen");
    dialog(new CDlgPrintAuswahl(doc, &frame), "ranglisten-drucken");
    const Rankings rankings = ComputeRankings(doc);
    dialog(new CDlgUrkunden(doc, rankings, "Urkunde", &frame), "urkunden");
    if (prompt.messages > 0) return 1;
    return ok ? 0 : 1;
}

}  // namespace
}  // namespace korvane

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: korvane-hilfe-bilder COMPETITION.krv FOLDER\n");
        return 2;
    }
    // The same look wherever the pictures are made.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    return korvane::Bilder(argv[1], QString::fromLocal8Bit(argv[2]));
}
