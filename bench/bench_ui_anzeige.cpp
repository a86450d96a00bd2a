// The rankings display's refresh after an entry, as the window's thread spends it: the
// six rankings computed on a copy of the document and one page painted. Budget 50 ms at
// 600 shooters; the figure at 20,000 shooters is given beside it. The baseline is the
// copy alone, which the refresh pays so as never to touch the user's document.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <map>
#include <memory>

#include "BigCompetition.h"
#include "core/Clock.h"
#include "core/KVDoc.h"
#include "ui/app/AnzeigeWindow.h"

namespace {

using namespace korvane;

struct Competition {
    CKVDoc doc;
    std::unique_ptr<CAnzeigeWindow> window;
};

Competition& Of(int schuetzen) {
    static std::map<int, std::unique_ptr<Competition>> all;
    auto& c = all[schuetzen];
    if (!c) {
        c = std::make_unique<Competition>();
        bench::MakeCompetition(c->doc, schuetzen / 67 + 1, schuetzen / 4, schuetzen);
        c->window = std::make_unique<CAnzeigeWindow>(c->doc, SystemClock::Instance(),
                                                     AnzeigeEinstellungen{AnzeigeListen(63, 0), 15},
                                                     nullptr, nullptr);
        c->window->resize(1920, 1080);
    }
    return *c;
}

void BM_AnzeigeRefreshAfterAnEntry(benchmark::State& state) {
    Competition& c = Of(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        c.doc.SchuetzeAt(0).punkte ^= 1;
        c.doc.SetModified(true);
        if (!c.window->RefreshNow()) state.SkipWithError("no refresh");
        c.window->repaint();
    }
    state.counters["budget_ms"] = 50;
}
BENCHMARK(BM_AnzeigeRefreshAfterAnEntry)->Arg(600)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_Baseline_CopyOfTheDocument(benchmark::State& state) {
    Competition& c = Of(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CKVDoc copy;
        copy.CopyCompetitionFrom(c.doc);
        benchmark::DoNotOptimize(copy.SchuetzeCount());
    }
}
BENCHMARK(BM_Baseline_CopyOfTheDocument)->Arg(600)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
