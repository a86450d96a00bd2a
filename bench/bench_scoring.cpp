// ComputeRankings on a realistic competition (budget: 5 ms) and on a very large one,
// and the individual order alone (the individual order the window fills; budget for 20,000
// shooters: well below 200 ms), next to a baseline: std::sort of the same individuals
// by points and Tiefschuss, which is the floor any ordering of them costs. Two further
// shapes: individuals stored worst first (every later entry beats the one at the
// current place: the most swaps) and a large tied class between entries above it (the
// most turning of tied runs).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "core/District.h"
#include "core/KVDoc.h"
#include "scoring/Ranglisten.h"
#include "scoring/Resultate.h"

namespace {

using namespace korvane;

void Build(CKVDoc& doc, int sektionen, int schuetzen, int gruppen) {
    std::mt19937 rng(7);
    auto zahl = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    doc.county = kCountyVindelo;
    doc.ReserveRecords(sektionen, gruppen, schuetzen);
    for (int i = 0; i < sektionen; ++i) {
        _sektion s;
        s.name = "Sektion";
        doc.AddSektion(s);
    }
    // Every eighth group is a youth group; groups belong to sections round robin.
    std::vector<int> plaetze(gruppen + 1, 0);
    for (int i = 0; i < gruppen; ++i) {
        _gruppe g;
        g.sektion = 1 + i % sektionen;
        g.flags = i % 8 == 0 ? _gruppe::kFlagJugend : 0;
        doc.AddGruppe(g);
    }
    int naechsteGruppe = 1;
    for (int i = 0; i < schuetzen; ++i) {
        _schuetze s;
        const int r = zahl(0, 99);
        s.kurs = r < 85 ? 1 + r % 6 : r < 95 ? kKursJugend : kKursLeiter;
        s.punkte = zahl(0, 9) == 0 ? 0 : zahl(55, 100);  // many ties
        s.tiefschuss = zahl(0, 3) == 0 ? 0 : zahl(60, 100);
        if (zahl(0, 4) != 0)
            s.birthdate = DateTime::Date(zahl(1960, 2014), zahl(1, 12), zahl(1, 28));
        // Fill groups of the shooter's kind in turn.
        if (s.kurs != kKursLeiter && naechsteGruppe <= gruppen) {
            const _gruppe& g = *doc.FindGruppe(naechsteGruppe);
            if (g.IsJugend() == (s.kurs == kKursJugend)) {
                s.gruppe = naechsteGruppe;
                s.sektion = g.sektion;
                if (++plaetze[naechsteGruppe] == (g.IsJugend() ? 3 : 4)) ++naechsteGruppe;
            }
        }
        if (s.sektion == 0) s.sektion = zahl(1, sektionen);
        doc.AddSchuetze(s);
    }
    for (size_t pos = 0; pos < doc.SektionCount(); ++pos) {
        const int id = doc.SektionAt(pos).id;
        CountKursbestand(doc, id);
        CountWettkampf(doc, id);
        CalcZaehlresultate(doc, id);
    }
}

void BM_SortRanglisten(benchmark::State& state) {
    CKVDoc doc;
    Build(doc, state.range(0), state.range(1), state.range(2));
    Rankings rankings;
    for (auto _ : state) {
        rankings = ComputeRankings(doc);
        benchmark::DoNotOptimize(rankings.orders.einzel.data());
    }
    state.counters["einzel"] = static_cast<double>(rankings.orders.einzel.size());
    state.counters["gruppen"] = static_cast<double>(rankings.orders.gruppen.size());
    state.counters["sektionen"] = static_cast<double>(rankings.orders.sektionen.size());
}

void BM_SortEinzel(benchmark::State& state) {
    CKVDoc doc;
    Build(doc, state.range(0), state.range(1), state.range(2));
    std::vector<int> order;
    for (auto _ : state) {
        order = EinzelOrder(doc, false);
        benchmark::DoNotOptimize(order.data());
    }
    state.counters["einzel"] = static_cast<double>(order.size());
}

// Individuals with distinct points, stored worst first.
void BM_SortEinzelAscending(benchmark::State& state) {
    CKVDoc doc;
    for (int i = 0; i < state.range(0); ++i) {
        _schuetze s;
        s.sektion = 1;
        s.kurs = 1;
        s.punkte = i;
        doc.AddSchuetze(s);
    }
    for (auto _ : state) benchmark::DoNotOptimize(EinzelOrder(doc, false).data());
}

// Every second individual still without points and birth date: one large tied class
// between entries above it, the case where tied runs turn the most.
void BM_SortEinzelHalfEntered(benchmark::State& state) {
    CKVDoc doc;
    for (int i = 0; i < state.range(0); ++i) {
        _schuetze s;
        s.sektion = 1;
        s.kurs = 1;
        s.punkte = i % 2 == 0 ? 0 : 1 + i;
        doc.AddSchuetze(s);
    }
    for (auto _ : state) benchmark::DoNotOptimize(EinzelOrder(doc, false).data());
}

void BM_BaselineStdSortEinzel(benchmark::State& state) {
    CKVDoc doc;
    Build(doc, state.range(0), state.range(1), state.range(2));
    for (auto _ : state) {
        std::vector<int> order;
        for (size_t pos = 0; pos < doc.SchuetzeCount(); ++pos)
            if (IsKursteilnehmer(doc.SchuetzeAt(pos))) order.push_back(static_cast<int>(pos));
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            const _schuetze& x = doc.SchuetzeAt(a);
            const _schuetze& y = doc.SchuetzeAt(b);
            return x.punkte != y.punkte ? x.punkte > y.punkte : x.tiefschuss > y.tiefschuss;
        });
        benchmark::DoNotOptimize(order.data());
    }
}

}  // namespace

BENCHMARK(BM_SortRanglisten)->Args({40, 600, 150})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineStdSortEinzel)->Args({40, 600, 150})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortEinzel)->Args({40, 600, 150})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortRanglisten)->Args({300, 20000, 5000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortEinzel)->Args({300, 20000, 5000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineStdSortEinzel)->Args({300, 20000, 5000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortEinzelAscending)->Arg(5000)->Arg(17000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortEinzelHalfEntered)->Arg(17000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
