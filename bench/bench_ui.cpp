// The window's speed figures, each next to its baseline:
// - Filling the list pane with "Schützen" and "Einzelrangliste" of a 20,000-shooter
//   competition, rows painted (budget 200 ms each), next to the same rows put into a
//   QStandardItemModel, the usual Qt way; and the first ranking fill after an entry,
//   next to the ranking order alone (EinzelOrder), which is most of it.
// - Start-up to the first painted main window: a child program linked as `korvane` is
//   that runs Korvane's start-up (German texts, settings file, CKVApp with an empty
//   competition) and ends once the window is painted, next to a child linked with Qt
//   Widgets alone that shows and paints a main window of the same size with Korvane's
//   menu titles (goal 1.3x), or an empty one (goal 1.5x); and, for comparison with the
//   earlier figure, an empty window in the program linked as Korvane. The summary runs
//   them interleaved and compares their minimums, wall and processor time, on the
//   offscreen platform and on an Xvfb server where one is installed. The window's own
//   part of it is measured in-process as well.
// Everything else runs on the offscreen platform.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QStandardItemModel>
#include <QTreeView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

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
    for (auto _ : state) benchmark::DoNotOptimize(EinzelOrder(host.doc, false).data());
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

// One run of a child program: wall time from its start to its end and the processor
// time it used (user and system); nothing when it could not start or failed.
struct ChildTimes {
    double wall = 0;
    double cpu = 0;
};

std::optional<ChildTimes> RunChildOnce(const char* program, const char* mode, char** env) {
    char* argv[] = {const_cast<char*>(program), const_cast<char*>(mode), nullptr};
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, env) != 0) return std::nullopt;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return std::nullopt;
    ChildTimes t;
    t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    auto seconds = [](const timeval& tv) {
        return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) * 1e-6;
    };
    t.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return t;
}

// The programs of the start-up figure; Korvane first.
struct StartupChild {
    const char* name;
    const char* program;
    const char* mode;
};
const StartupChild kStartupChildren[] = {
    {"Korvane", KORVANE_STARTUP_CHILD, nullptr},
    {"menu window", KORVANE_BASELINE_CHILD, "--menu"},
    {"empty window", KORVANE_BASELINE_CHILD, "--empty"},
    {"empty window linked as Korvane", KORVANE_STARTUP_CHILD, "--empty"},
};

void RunChild(benchmark::State& state, const StartupChild& child) {
    for (auto _ : state) {
        if (!RunChildOnce(child.program, child.mode, environ)) {
            state.SkipWithError("the child failed");
            return;
        }
    }
}

void BM_ProcessStartupToFirstPaint(benchmark::State& state) {
    RunChild(state, kStartupChildren[0]);
}
void BM_Baseline_ProcessMenuWindowFirstPaint(benchmark::State& state) {
    RunChild(state, kStartupChildren[1]);
}
void BM_Baseline_ProcessEmptyMainWindowFirstPaint(benchmark::State& state) {
    RunChild(state, kStartupChildren[2]);
}

// The environment of this process with some variables replaced.
class Environment {
public:
    explicit Environment(std::vector<std::pair<std::string, std::string>> replaced) {
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            bool keep = true;
            for (const auto& [name, value] : replaced)
                if (entry.compare(0, name.size() + 1, name + '=') == 0) keep = false;
            if (keep) entries_.push_back(entry);
        }
        for (const auto& [name, value] : replaced) entries_.push_back(name + '=' + value);
        for (std::string& entry : entries_) pointers_.push_back(entry.data());
        pointers_.push_back(nullptr);
    }
    char** Get() { return pointers_.data(); }

private:
    std::vector<std::string> entries_;
    std::vector<char*> pointers_;
};

// Runs the children in turn, kRounds times, each round in another order, and prints
// the minimums and Korvane's ratios to them next to the goals: within 1.3 times the
// menu window and 1.5 times the empty window. The empty window in a program linked as
// Korvane is the baseline this figure had before; its ratio is printed for comparison.
void PrintStartupRatios(const char* platform, char** env) {
    constexpr int kRounds = 21;
    constexpr size_t kCount = std::size(kStartupChildren);
    double wall[kCount], cpu[kCount];
    std::fill(std::begin(wall), std::end(wall), 1e9);
    std::fill(std::begin(cpu), std::end(cpu), 1e9);
    for (int round = 0; round < kRounds; ++round) {
        for (size_t k = 0; k < kCount; ++k) {
            const size_t i = (k + static_cast<size_t>(round)) % kCount;
            const std::optional<ChildTimes> t =
                RunChildOnce(kStartupChildren[i].program, kStartupChildren[i].mode, env);
            if (!t) {
                std::printf("start to first paint [%s]: %s failed\n", platform,
                            kStartupChildren[i].name);
                return;
            }
            wall[i] = std::min(wall[i], t->wall);
            cpu[i] = std::min(cpu[i], t->cpu);
        }
    }
    double load[3] = {};
    getloadavg(load, 3);
    for (auto [kind, times] : {std::pair{"wall", wall}, std::pair{"processor", cpu}}) {
        std::printf(
            "start to first paint [%s, %s time, minimum of %d interleaved runs, load average "
            "%.2f]: Korvane %.1f ms, menu window %.1f ms, empty window %.1f ms, empty window "
            "linked as Korvane %.1f ms; ratio to the menu window %.2f (goal 1.3), to the empty "
            "window %.2f (goal 1.5), to the empty window linked as Korvane %.2f\n",
            platform, kind, kRounds, load[0], times[0] * 1e3, times[1] * 1e3, times[2] * 1e3,
            times[3] * 1e3, times[0] / times[1], times[0] / times[2], times[0] / times[3]);
    }
}

// The same ratios on an X server of its own (Xvfb), where one is installed.
void PrintStartupRatiosOnXvfb() {
    const char* xvfb = "/usr/bin/Xvfb";
    if (access(xvfb, X_OK) != 0) {
        std::printf("start to first paint [Xvfb]: not measured, %s is not installed\n", xvfb);
        return;
    }
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    char* argv[] = {const_cast<char*>(xvfb),
                    const_cast<char*>("-displayfd"),
                    const_cast<char*>(fd.c_str()),
                    const_cast<char*>("-screen"),
                    const_cast<char*>("0"),
                    const_cast<char*>("1280x1024x24"),
                    const_cast<char*>("-nolisten"),
                    const_cast<char*>("tcp"),
                    nullptr};
    pid_t server = 0;
    const bool started = posix_spawn(&server, xvfb, nullptr, nullptr, argv, environ) == 0;
    close(fds[1]);
    std::string display;
    char c = 0;
    while (started && read(fds[0], &c, 1) == 1 && c != '\n') display += c;
    close(fds[0]);
    if (!display.empty()) {
        Environment env({{"DISPLAY", ':' + display}, {"QT_QPA_PLATFORM", "xcb"}});
        PrintStartupRatios("Xvfb", env.Get());
    }
    if (started) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
    }
}

BENCHMARK(BM_ProcessStartupToFirstPaint)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);
BENCHMARK(BM_Baseline_ProcessMenuWindowFirstPaint)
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
    // The children must not touch the user's settings, program folder or desktop files.
    const QByteArray scratch = QByteArrayLiteral("/tmp/korvane-bench");
    qputenv("XDG_CONFIG_HOME", scratch + "/config");
    qputenv("XDG_DATA_HOME", scratch + "/data");
    qputenv("KORVANE_HOME", scratch + "/home");
    // A runtime folder of their own (Qt wants it private), so they start without warnings.
    QDir().mkpath(QString::fromLatin1(scratch + "/runtime"));
    QFile::setPermissions(QString::fromLatin1(scratch + "/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", scratch + "/runtime");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintStartupRatios("offscreen", environ);
    PrintStartupRatiosOnXvfb();
    return 0;
}
