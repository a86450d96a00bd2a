// The list pane's search: one keystroke in the search field over the 20,000 rows of the
// big competition's "Schützen" and "Einzelrangliste" lists, the list repainted (budget
// 50 ms). The keystrokes type "muller" and delete it again, so short texts that match
// many rows count as much as long ones. Next to it:
// - the first keystroke after a fill, which also makes the rows' search forms;
// - the same typing with every row selected (the selection follows its rows), and
//   Escape bringing back every row's selection after a search that found none;
// - the usual Qt way as the baseline: a QSortFilterProxyModel over the same model with a
//   case-insensitive fixed string in every column (without accent folding), its
//   QTreeView repainted.
// Everything runs on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTreeView>
#include <array>
#include <memory>

#include "BenchHost.h"
#include "BigCompetition.h"
#include "core/KVDoc.h"
#include "core/UserPrompt.h"
#include "lists/RanglistenZeilen.h"
#include "ui/panes/ListModel.h"
#include "ui/panes/ListPane.h"
#include "ui/panes/ViewHost.h"
#include "ui/panes/ViewList.h"

namespace {

using namespace korvane;
using bench::BenchHost;

BenchHost& Host() {
    static BenchHost* host = [] {
        auto* h = new BenchHost;
        bench::MakeCompetition(h->doc, 300, 5000, 20000);
        return h;
    }();
    return *host;
}

// What the field holds after each keystroke: "muller" typed, then deleted.
const std::array<QString, 12> kTyping = {
    QStringLiteral("m"),     QStringLiteral("mu"),    QStringLiteral("mul"),
    QStringLiteral("mull"),  QStringLiteral("mulle"), QStringLiteral("muller"),
    QStringLiteral("mulle"), QStringLiteral("mull"),  QStringLiteral("mul"),
    QStringLiteral("mu"),    QStringLiteral("m"),     QString()};

// The list pane filled with the node's rows and shown.
std::unique_ptr<ListPane> ShownPane(NodeCode node) {
    auto pane = std::make_unique<ListPane>();
    pane->List()->SetHost(&Host());
    pane->resize(1000, 700);
    pane->show();
    pane->List()->SetModeAndNode(node <= 3 ? ListMode::Erfassen : ListMode::Auswertung, node);
    pane->List()->Fill(false);
    pane->OpenSearch();
    return pane;
}

void Type(ListPane& pane, const QString& text) {
    pane.SearchField()->setText(text);
    pane.List()->viewport()->repaint();
}

void Keystrokes(benchmark::State& state, bool everyRowSelected) {
    const auto node = static_cast<NodeCode>(state.range(0));
    std::unique_ptr<ListPane> pane = ShownPane(node);
    if (everyRowSelected) pane->List()->selectAll();
    Type(*pane, kTyping[0]);  // the rows' search forms are made once per fill
    size_t i = 1;
    for (auto _ : state) Type(*pane, kTyping[i++ % kTyping.size()]);
    state.counters["rows"] = pane->List()->Model().AllRowCount();
    Type(*pane, kTyping[2]);
    state.counters["rows_mul"] = pane->List()->Model().rowCount();
    state.counters["budget_ms"] = 50;
}

void BM_SearchKeystroke(benchmark::State& state) {
    Keystrokes(state, false);
}
void BM_SearchKeystrokeEveryRowSelected(benchmark::State& state) {
    Keystrokes(state, true);
}

void BM_SearchFirstKeystrokeAfterFill(benchmark::State& state) {
    const auto node = static_cast<NodeCode>(state.range(0));
    std::unique_ptr<ListPane> pane = ShownPane(node);
    for (auto _ : state) {
        state.PauseTiming();
        Type(*pane, QString());
        pane->List()->Fill(false);
        state.ResumeTiming();
        Type(*pane, kTyping[0]);
    }
    state.counters["budget_ms"] = 50;
}

// Escape after a search that found nothing selected: the 20,000 rows selected before
// come back.
void BM_SearchEscapeRestoringEveryRow(benchmark::State& state) {
    std::unique_ptr<ListPane> pane = ShownPane(node::kSchuetzen);
    pane->CloseSearch();
    for (auto _ : state) {
        state.PauseTiming();
        pane->List()->selectAll();
        pane->OpenSearch();
        Type(*pane, QStringLiteral("niemand"));
        state.ResumeTiming();
        pane->CloseSearch();
        pane->List()->viewport()->repaint();
    }
    state.counters["selected"] = pane->List()->SelectedCount();
    state.counters["budget_ms"] = 50;
}

// Baseline: the same model behind a QSortFilterProxyModel.
void BM_Baseline_SortFilterProxyKeystroke(benchmark::State& state) {
    const auto node = static_cast<NodeCode>(state.range(0));
    ListModel model;
    model.SetColumns(ColumnsFor(node, Host().doc));
    model.SetRows(RowsFor(node, Host().doc));
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
    proxy.setFilterKeyColumn(-1);
    QTreeView view;
    view.setModel(&proxy);
    view.setUniformRowHeights(true);
    view.setRootIsDecorated(false);
    view.resize(1000, 700);
    view.show();
    size_t i = 0;
    for (auto _ : state) {
        proxy.setFilterFixedString(kTyping[i++ % kTyping.size()]);
        view.viewport()->repaint();
    }
    state.counters["rows"] = model.AllRowCount();
}

BENCHMARK(BM_SearchKeystroke)
    ->Arg(node::kSchuetzen)
    ->Arg(node::kEinzelrangliste)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchKeystrokeEveryRowSelected)->Arg(node::kSchuetzen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchFirstKeystrokeAfterFill)
    ->Arg(node::kSchuetzen)
    ->Arg(node::kEinzelrangliste)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_SearchEscapeRestoringEveryRow)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Baseline_SortFilterProxyKeystroke)
    ->Arg(node::kSchuetzen)
    ->Arg(node::kEinzelrangliste)
    ->Unit(benchmark::kMillisecond);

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
