// Exporting the 20,000-shooter competition as an Excel workbook (rankings computed,
// rows collected, workbook written and renamed into place) next to its baseline:
// computing the same rankings and writing the same cells as plain CSV into one file.
// Limit: the workbook within 3 times the baseline. Processor and wall time are both
// printed; each side syncs its one file once.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

#include "BenchSupport.h"
#include "BigCompetition.h"
#include "core/AtomicFile.h"
#include "export/CsvExport.h"
#include "export/Export.h"
#include "export/ExportData.h"
#include "export/XlsxExport.h"
#include "scoring/Ranglisten.h"

namespace {

using namespace korvane;
using bench::Measure;

bench::Mean gXlsx, gCsv;

CKVDoc& Competition() {
    static CKVDoc doc;
    static bool made = false;
    if (!made) {
        bench::MakeCompetition(doc, 300, 5000, 20000);
        made = true;
    }
    return doc;
}

std::string OutPath(const char* ext) {
    return "/tmp/korvane-bench-export-" + std::to_string(getpid()) + "." + ext;
}

void BM_ExportXlsx(benchmark::State& state) {
    CKVDoc& doc = Competition();
    const std::string path = OutPath("xlsx");
    Measure(state, gXlsx, [&] {
        if (ExportDocument(doc, ComputeRankings(doc), {ExportFormat::Xlsx, {}}, path))
            state.SkipWithError("export failed");
    });
    std::remove(path.c_str());
}

void BM_RankingsPlusCsv(benchmark::State& state) {
    CKVDoc& doc = Competition();
    const std::string path = OutPath("csv");
    Measure(state, gCsv, [&] {
        const ExportData data = CollectExportData(doc, ComputeRankings(doc));
        std::string bytes;
        for (const ExportTable& t : data.rankings) bytes += CsvText(t);
        bytes += CsvText(data.teilnehmerliste);
        bytes += StatistikCsvText(data.teilnehmer, data.auszeichnungen);
        if (WriteFileAtomically(path, bytes)) state.SkipWithError("write failed");
    });
    std::remove(path.c_str());
}

// The parts: the rankings and rows both sides compute, and each writer alone.
void BM_RankingsAndRows(benchmark::State& state) {
    CKVDoc& doc = Competition();
    for (auto _ : state) {
        benchmark::DoNotOptimize(CollectExportData(doc, ComputeRankings(doc)));
    }
}

void BM_XlsxWriterOnly(benchmark::State& state) {
    CKVDoc& doc = Competition();
    const ExportData data = CollectExportData(doc, ComputeRankings(doc));
    const std::string path = OutPath("xlsx");
    for (auto _ : state)
        if (WriteXlsxFile(data, path)) state.SkipWithError("write failed");
    std::remove(path.c_str());
}

BENCHMARK(BM_RankingsAndRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XlsxWriterOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RankingsPlusCsv)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ExportXlsx)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gXlsx.cpu > 0 && gCsv.cpu > 0) {
        std::printf(
            "xlsx export: %.1f ms; rankings + plain CSV %.1f ms; ratio %.2f (limit 3) "
            "[processor time]\n",
            gXlsx.cpu * 1000, gCsv.cpu * 1000, gXlsx.cpu / gCsv.cpu);
        std::printf(
            "xlsx export: %.1f ms; rankings + plain CSV %.1f ms; ratio %.2f (limit 3) "
            "[wall time, with fsync]\n",
            gXlsx.wall * 1000, gCsv.wall * 1000, gXlsx.wall / gCsv.wall);
    }
    return 0;
}
