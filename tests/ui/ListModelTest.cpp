/*
 * Checks ListModel on its own: against Qt's model tester through a fill, two sorts, a row update
 * and clearing the columns, and the Windows-1252 reading of cell bytes.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "UiTestSupport.h"
#include "scoring/RanglistenZeilen.h"
#include "ui/ListModel.h"

namespace korvane {
namespace {

using test::AddSchuetze;
using test::AddSektion;

TEST(ListModel, PassesTheModelTesterThroughFillsSortsAndEdits) {
    ListModel model;
    // Fatal mode stops the test at the first model rule that any of the following changes breaks.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    CKVDoc doc;
    const int s = AddSektion(doc, "Z\xFCrich");
    for (int i = 0; i < 30; ++i) AddSchuetze(doc, {"N" + std::to_string(i % 7), "v", s, 1, i});
    model.SetColumns(ColumnsFor(3, doc));
    model.SetRows(RowsFor(3, doc));
    model.Sort(1, true);
    model.Sort(5, false);
    model.SetRowCells(3, EntryCells(3, 4, doc));
    EXPECT_EQ(model.rowCount(), 30);
    EXPECT_EQ(model.columnCount(), 6);
    EXPECT_EQ(model.CellText(0, 5), QStringLiteral("29"));
    EXPECT_EQ(model.CellText(0, 4), QStringLiteral("Zürich"));
    // Sorting column 5 descending puts the last shooter added first: its value is 29 and its id is
    // 30.
    EXPECT_EQ(model.data(model.index(0, 0), ListModel::kIdRole).toInt(), 30);
    EXPECT_EQ(model.data(model.index(0, 5), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Name"));
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    model.SetColumns({});
    // With no columns the model reports no rows either, although rows are still set.
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(ListModel, CellsMapWindows1252) {
    ListModel model;
    model.SetColumns({{"Name", 100, ColumnAlign::Left}});
    model.SetRows({{1, {"Gen\xE8ve \x80 \x96 \x81"}}});
    EXPECT_EQ(model.CellText(0, 0), QStringLiteral("Genève € – \u0081"));
}

}  // namespace
}  // namespace korvane
