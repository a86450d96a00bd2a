// Printing speed: the complete list (selection 1) written as a PDF file, for a
// competition of 40 sections and 600 shooters (budget 1 s) and for the 20,000-shooter
// competition of the file benchmarks (300 sections, 5,000 groups; budget 10 s). Each is
// shown next to ComputeRankings alone (which the print command runs first) and next to
// QPdfWriter writing the same number of pages of plain text (50 lines each), the floor
// any Qt PDF output has. The summary prints the figures and their ratios.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "BigCompetition.h"
#include "core/AtomicFile.h"
#include "core/Clock.h"
#include "core/KVDoc.h"
#include "printing/PrintJob.h"
#include "printing/qt/PdfExport.h"
#include "scoring/Ranglisten.h"
#include "scoring/Resultate.h"

namespace {

using namespace korvane;

CKVDoc& Competition(int schuetzen) {
    static std::map<int, std::unique_ptr<CKVDoc>> docs;
    auto& doc = docs[schuetzen];
    if (!doc) {
        doc = std::make_unique<CKVDoc>();
        if (schuetzen == 600)
            bench::MakeCompetition(*doc, 40, 150, 600);
        else
            bench::MakeCompetition(*doc, 300, 5000, 20000);
    }
    return *doc;
}

std::string PdfPath() {
    return "/tmp/korvane-bench-print-" + std::to_string(getpid()) + ".pdf";
}

std::map<std::string, double> seconds;  // mean per iteration, for the summary
std::map<int, int> sheets;              // PDF pages of the complete list

void Record(benchmark::State& state, const std::string& name,
            std::chrono::steady_clock::duration total) {
    seconds[name + "/" + std::to_string(state.range(0))] =
        std::chrono::duration<double>(total).count() / static_cast<double>(state.iterations());
}

// What "Ranglisten drucken" with selection 1 does, into a PDF file.
void BM_KomplettPdf(benchmark::State& state) {
    CKVDoc& doc = Competition(static_cast<int>(state.range(0)));
    const std::string path = PdfPath();
    std::chrono::steady_clock::duration total{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const Rankings rankings = ComputeRankings(doc);
        const auto pages = SelectionPages(doc, rankings, auswahl::kKomplett, 0);
        if (WritePdf(path, JobDrawing(doc, rankings, pages), JobTitle(doc, pages)) != 0)
            state.SkipWithError("PDF not written");
        total += std::chrono::steady_clock::now() - start;
    }
    int count = 0;
    const std::string pdf = RenderPdf([&](PageCanvas& canvas) {
        const Rankings rankings = ComputeRankings(doc);
        PrintPages(doc, rankings, SelectionPages(doc, rankings, auswahl::kKomplett, 0), canvas);
    });
    for (size_t at = pdf.find("/Type /Page\n"); at != std::string::npos;
         at = pdf.find("/Type /Page\n", at + 1))
        ++count;
    sheets[static_cast<int>(state.range(0))] = count;
    state.counters["pages"] = count;
    std::remove(path.c_str());
    Record(state, "KomplettPdf", total);
}

void BM_SortRanglisten(benchmark::State& state) {
    CKVDoc& doc = Competition(static_cast<int>(state.range(0)));
    std::chrono::steady_clock::duration total{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ComputeRankings(doc).orders.einzel.data());
        total += std::chrono::steady_clock::now() - start;
    }
    Record(state, "SortRanglisten", total);
}

// The same number of pages as the complete list, 50 lines of plain text each.
void BM_PlainPdf(benchmark::State& state) {
    const int schuetzen = static_cast<int>(state.range(0));
    if (!sheets.count(schuetzen)) {
        state.SkipWithError("run BM_KomplettPdf first");
        return;
    }
    const int pages = sheets[schuetzen];
    const std::string path = PdfPath();
    std::chrono::steady_clock::duration total{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QPdfWriter writer(QString::fromStdString(path));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(600);
        QPainter painter(&writer);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(83);
        painter.setFont(font);
        for (int p = 0; p < pages; ++p) {
            if (p > 0) writer.newPage();
            for (int line = 0; line < 50; ++line)
                painter.drawText(
                    100, 200 + line * 120,
                    QStringLiteral("%1.  Oberholzer-Müller Jürg  2009  3  Schiessverein "
                                   "Nr. %2  87  6  KA")
                        .arg(line + 1)
                        .arg(p));
        }
        painter.end();
        total += std::chrono::steady_clock::now() - start;
    }
    std::remove(path.c_str());
    Record(state, "PlainPdf", total);
}

BENCHMARK(BM_KomplettPdf)->Arg(600)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortRanglisten)->Arg(600)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPdf)->Arg(600)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nComplete list to PDF (budget 1 s for 600 shooters, 10 s for 20,000):\n");
    for (int n : {600, 20000}) {
        // Appended, not "/" + ...: GCC 12 warns wrongly (-Wrestrict) about that at -O3.
        std::string k = "/";
        k += std::to_string(n);
        if (!seconds.count("KomplettPdf" + k)) continue;
        const double pdf = seconds["KomplettPdf" + k];
        const double sort = seconds["SortRanglisten" + k];
        const double plain = seconds.count("PlainPdf" + k) ? seconds["PlainPdf" + k] : 0;
        std::printf(
            "  %5d shooters, %4d pages: %.3f s (%s); SortRanglisten %.3f s; plain "
            "QPdfWriter %.3f s (%.1fx)\n",
            n, sheets[n], pdf, pdf < (n == 600 ? 1.0 : 10.0) ? "within" : "OVER", sort, plain,
            plain > 0 ? pdf / plain : 0.0);
    }
    return 0;
}
