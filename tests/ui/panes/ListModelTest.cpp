/*
 * Checks ListModel, the table model behind the list pane, against QAbstractItemModelTester while
 * it is filled, sorted, searched and edited. The tests also check its id role, alignment, header
 * and editable flags, its search filter and persistent indexes, and how cell bytes become text.
 * Rows are given as an id plus cell strings; the model shows either all of them or only the ones
 * that match the search.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>

#include "lists/RanglistenZeilen.h"
#include "ui/UiTestSupport.h"
#include "ui/panes/ListModel.h"

namespace korvane {
namespace {

using test::AddSchuetze;
using test::AddSektion;

TEST(ListModel, PassesTheModelTesterThroughFillsSortsAndEdits) {
    ListModel model;
    // In Fatal mode, any breach of the item-model contract during the calls below aborts the test
    // at once.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    CKVDoc doc;
    const int s = AddSektion(doc, "Z\xFCrich");
    // Thirty shooters whose last field runs 0 to 29, with only seven distinct names, so the sorts
    // meet many equal keys.
    for (int i = 0; i < 30; ++i) AddSchuetze(doc, {"N" + std::to_string(i % 7), "v", s, 1, i});
    model.SetColumns(ColumnsFor(3, doc));
    model.SetRows(RowsFor(3, doc));
    model.Sort(1, true);
    // A second sort replaces the first: column 5 descending puts the value 29 on top, and that is
    // the thirtieth shooter added, hence id 30 below.
    model.Sort(5, false);
    // Replaces one row's cells in place, which the tester watches as a data change rather than a
    // reset.
    model.SetRowCells(3, EntryCells(3, 4, doc));
    EXPECT_EQ(model.rowCount(), 30);
    EXPECT_EQ(model.columnCount(), 6);
    EXPECT_EQ(model.CellText(0, 5), QStringLiteral("29"));
    // The section name was passed as the byte 0xFC and comes out as ü.
    EXPECT_EQ(model.CellText(0, 4), QStringLiteral("Zürich"));
    EXPECT_EQ(model.data(model.index(0, 0), ListModel::kIdRole).toInt(), 30);
    EXPECT_EQ(model.data(model.index(0, 5), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Name"));
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    // Clearing the columns also empties the rows, as the row count of 0 shows.
    model.SetColumns({});
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(ListModel, SearchShowsMatchingRowsAndKeepsPersistentIndexesOnTheirRecords) {
    ListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.SetColumns({{"Name", 100, ColumnAlign::Left}, {"Punkte", 50, ColumnAlign::Right}});
    model.SetRows({{1, {"M\xFCller", "70"}},
                   {2, {"Aebi", "90"}},
                   {3, {"Mulder", "80"}},
                   {4, {"Zaugg", "60"}}});
    auto names = [&model] {
        std::vector<std::string> n;
        for (int r = 0; r < model.rowCount(); ++r) n.push_back(model.CellText(r, 0).toStdString());
        return n;
    };
    using V = std::vector<std::string>;
    QItemSelectionModel selection(&model);
    selection.select(model.index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection.select(model.index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QPersistentModelIndex aebi = model.index(1, 1);

    // The upper-case "MUL" matches both "Müller" and "Mulder", so the search ignores case and, as
    // Müller shows, the umlaut as well.
    model.SetSearchText("MUL");
    EXPECT_TRUE(model.Searching());
    EXPECT_EQ(names(), (V{"Müller", "Mulder"}));
    EXPECT_EQ(model.AllRowCount(), 4);
    EXPECT_EQ(model.IdAt(1), 3);
    EXPECT_EQ(model.RowOfId(3), 1);
    EXPECT_EQ(model.RowOfId(2), -1);
    // Aebi's row is hidden by the search, so its persistent index is invalidated rather than left
    // pointing at another record.
    EXPECT_FALSE(aebi.isValid());
    // Zaugg's selection went with his row; Mulder's followed his.
    ASSERT_EQ(selection.selectedRows().size(), 1);
    EXPECT_EQ(selection.selectedRows()[0].row(), 1);

    // Sorting and editing keep to the shown rows.
    model.Sort(1, false);
    EXPECT_EQ(names(), (V{"Mulder", "Müller"}));
    EXPECT_EQ(selection.selectedRows()[0].row(), 0);
    model.SetRowCells(1, {"Meier", "75"});  // Müller's row: shown until the next search
    EXPECT_EQ(model.IdAt(1), 1);
    EXPECT_EQ(names(), (V{"Mulder", "Meier"}));

    // A fill keeps the search.
    model.SetRows({{5, {"Zumstein", "1"}}, {6, {"Mullis", "2"}}});
    EXPECT_EQ(names(), V{"Mullis"});
    model.SetSearchText("");
    EXPECT_FALSE(model.Searching());
    EXPECT_EQ(names(), (V{"Zumstein", "Mullis"}));
}

// In the expected text, 0xE8, 0x80 and 0x96 become è, € and –, while 0x81 passes through as
// U+0081.
TEST(ListModel, CellsMapWindows1252) {
    ListModel model;
    model.SetColumns({{"Name", 100, ColumnAlign::Left}});
    model.SetRows({{1, {"Gen\xE8ve \x80 \x96 \x81"}}});
    EXPECT_EQ(model.CellText(0, 0), QStringLiteral("Genève € – \u0081"));
}

}  // namespace
}  // namespace korvane
