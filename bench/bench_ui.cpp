// The window's speed figures, each next to its baseline:
// - Filling the list pane with "Schützen" and "Einzelrangliste" of a 20,000-shooter
//   competition, rows painted (budget 200 ms each), next to the same rows put into a
//   QStandardItemModel, the usual Qt way; and the first ranking fill after an entry,
//   next to the ranking order alone (SortEinzel), which is most of it.
// - Start-up to the first painted main window: this program started again as a child
//   that runs Korvane's start-up (German texts, settings file, CKVApp with an empty
//   competition) and ends once the window is painted, next to the same child showing
//   and painting an empty QMainWindow of the same size (budget 1.5x). The window's own
//   part of it is measured in-process as well.
// Everything runs on the offscreen platform.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <QApplication>
#include <QMainWindow>
#include <QStandardItemModel>
#include <QTreeView>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>

#include "BenchHost.h"
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/KVDoc.h"
#include "core/SettingsKeys.h"
#include "core/UserPrompt.h"
#include "forms/FileChooser.h"
#include "lists/RanglistenZeilen.h"
#include "scoring/Ranglisten.h"
#include "ui/adapters/QtText.h"
#include "ui/app/KVApp.h"
#include "ui/app/MainFrame.h"
#include "ui/panes/ListModel.h"
#include "ui/panes/ViewHost.h"
#include "ui/panes/ViewList.h"

namespace {

using namespace korvane;
using bench::BenchHost;
using bench::SilentPrompt;

class NoFiles : public FileChooser {
public:
    std::optional<std::string> ChooseOpen(const FileDialogOptions&) override { return {}; }
    std::optional<std::string> ChooseSave(const FileDialogOptions&) override { return {}; }
};

// 100 sections, 20,000 shooters with names, birth dates, courses and groups.
void BuildCompetition(CKVDoc& doc) {
    std::mt19937 rng(11);
    auto zahl = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const char* namen[] = {"M\xFCller", "Meier",   "Schmid",  "Keller",  "Weber",       "Huber",
                           "Schneider", "Steiner", "Fischer", "Brunner", "B\xE4rtschi", "Gerber"};
    const char* vornamen[] = {"Luca", "Lea", "Noah", "Mia", "Jonas", "Sara", "Elias", "Nina"};
    for (int i = 0; i < 100; ++i) {
        _sektion s;
        s.name = "Sch\xFCtzenverein " + std::to_string(i + 1);
        doc.AddSektion(std::move(s));
    }
    for (int i = 0; i < 4000; ++i) {
        _gruppe g;
        g.sektion = 1 + i % 100;
        g.name = "Gruppe " + std::to_string(i + 1);
        doc.AddGruppe(std::move(g));
    }
    for (int i = 0; i < 20000; ++i) {
        _schuetze s;
        s.lizenz = 100000 + zahl(0, 899999);
        s.name = namen[zahl(0, 11)];
        s.vorname = vornamen[zahl(0, 7)];
        s.sektion = zahl(1, 100);
        s.gruppe = zahl(0, 3) == 0 ? 0 : zahl(1, 4000);
        const int r = zahl(0, 99);
        s.kurs = r < 85 ? 1 + r % 6 : r < 95 ? kKursJugend : kKursLeiter;
        s.punkte = zahl(50, 100);
        s.tiefschuss = zahl(0, 100);
        s.birthdate = DateTime::Date(zahl(1995, 2014), zahl(1, 12), zahl(1, 28));
        doc.AddSchuetze(std::move(s));
    }
}

BenchHost& Host() {
    static BenchHost* host = [] {
        auto* h = new BenchHost;
        BuildCompetition(h->doc);
        return h;
    }();
    return *host;
}

// `changed`: a shooter's points change before every fill (the first selection after an
// entry); the pane computes the orders on every fill either way.
void FillList(benchmark::State& state, NodeCode node, bool changed) {
    BenchHost& host = Host();
    CViewList list;
    list.SetHost(&host);
    list.resize(1000, 700);
    list.show();
    const ListMode mode = node <= 3 ? ListMode::Erfassen : ListMode::Auswertung;
    list.SetModeAndNode(mode, node);
    list.Fill(false);
    for (auto _ : state) {
        // From another node each time, so the columns are built as on a click.
        state.PauseTiming();
        list.SetModeAndNode(ListMode::Erfassen, 2);
        list.Fill(false);
        if (changed) host.doc.SchuetzeAt(0).punkte ^= 1;
        list.SetModeAndNode(mode, node);
        state.ResumeTiming();
        list.Fill(false);
        list.viewport()->repaint();
    }
    state.counters["rows"] = list.Model().rowCount();
    state.counters["budget_ms"] = 200;
}

void BM_FillSchuetzen(benchmark::State& state) {
    FillList(state, node::kSchuetzen, true);
}
void BM_FillEinzelrangliste(benchmark::State& state) {
    FillList(state, node::kEinzelrangliste, false);
}
void BM_FillEinzelranglisteAfterAnEntry(benchmark::State& state) {
    FillList(state, node::kEinzelrangliste, true);
}
// What the first selection after an entry spends in the ranking order itself.
void BM_SortEinzelAlone(benchmark::State& state) {
    BenchHost& host = Host();
    for (auto _ : state) SortEinzel(host.doc, false);
}

// Baseline: the same rows as QStrings in a QStandardItemModel under a QTreeView.
void StandardModelFill(benchmark::State& state, NodeCode node) {
    BenchHost& host = Host();
    QTreeView view;
    QStandardItemModel model;
    view.setModel(&model);
    view.setUniformRowHeights(true);
    view.resize(1000, 700);
    view.show();
    for (auto _ : state) {
        model.clear();
        std::vector<ListRow> rows = RowsFor(node, host.doc);
        model.setRowCount(static_cast<int>(rows.size()));
        model.setColumnCount(static_cast<int>(rows.empty() ? 0 : rows[0].cells.size()));
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].cells.size(); ++c)
                model.setItem(static_cast<int>(r), static_cast<int>(c),
                              new QStandardItem(QStringFromRecord(rows[r].cells[c])));
        view.viewport()->repaint();
    }
}

void BM_Baseline_StandardModel_Schuetzen(benchmark::State& state) {
    StandardModelFill(state, node::kSchuetzen);
}
void BM_Baseline_StandardModel_Einzelrangliste(benchmark::State& state) {
    StandardModelFill(state, node::kEinzelrangliste);
}

void BM_StartupToFirstPaint(benchmark::State& state) {
    MemorySettingsStore settings;
    settings::kUpdateCheckMode.Write(settings, 0);
    SilentPrompt prompt;
    NoFiles files;
    FixedClock clock(DateTime::Make(2024, 5, 1, 12, 0, 0));
    FixedAppPaths paths("/tmp/korvane-bench/", "/tmp/korvane-bench/");
    for (auto _ : state) {
        CKVApp app(settings, prompt, files, clock, paths);
        app.InitInstance({QStringLiteral("-nosplash")});  // shows and paints at once
        state.PauseTiming();
        app.MainFrame()->hide();
        state.ResumeTiming();
    }
}

void BM_Baseline_EmptyMainWindowFirstPaint(benchmark::State& state) {
    for (auto _ : state) {
        QMainWindow window;
        window.setWindowTitle(QStringLiteral("Unbenannt - KRV"));
        window.resize(1024, 800);
        window.show();
        window.repaint();
        state.PauseTiming();
        window.hide();
        state.ResumeTiming();
    }
}

// Starts this program as a child in the given mode and waits for it to end.
void RunChild(benchmark::State& state, const char* mode) {
    char self[] = "/proc/self/exe";
    char* argv[] = {self, const_cast<char*>(mode), nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, self, nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start the child");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("child failed");
            return;
        }
    }
}

void BM_ProcessStartupToFirstPaint(benchmark::State& state) {
    RunChild(state, "--child-korvane");
}
void BM_Baseline_ProcessEmptyMainWindowFirstPaint(benchmark::State& state) {
    RunChild(state, "--child-empty");
}

int ChildKorvane(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Dornhal Software Engineering"));
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    CKVApp::InstallGermanTexts();
    CKVApp kvApp;
    if (!kvApp.InitInstance({QStringLiteral("-nosplash")})) return 1;  // shown and painted
    std::_Exit(0);
}

int ChildEmpty(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Unbenannt - KRV"));
    window.resize(1024, 800);
    window.show();
    window.repaint();
    std::_Exit(0);
}

BENCHMARK(BM_ProcessStartupToFirstPaint)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);
BENCHMARK(BM_Baseline_ProcessEmptyMainWindowFirstPaint)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);
BENCHMARK(BM_FillSchuetzen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_StandardModel_Schuetzen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillEinzelrangliste)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillEinzelranglisteAfterAnEntry)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SortEinzelAlone)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Baseline_StandardModel_Einzelrangliste)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupToFirstPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_EmptyMainWindowFirstPaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    if (argc > 1 && std::strcmp(argv[1], "--child-korvane") == 0) return ChildKorvane(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--child-empty") == 0) return ChildEmpty(argc, argv);
    // The children must not touch the user's settings or program folder.
    const QByteArray scratch = QByteArrayLiteral("/tmp/korvane-bench");
    qputenv("XDG_CONFIG_HOME", scratch + "/config");
    qputenv("KORVANE_HOME", scratch + "/home");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
