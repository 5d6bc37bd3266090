// The recycling table: only rows in view (plus the margin) have cells, cells are reused by
// identifier, the data source hears rows come into view, and a reload keeps the offset, clamped.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/ScrollView.h"
#include "engine/ui/TableView.h"
#include "tests/engine/ui/WidgetScene.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using namespace engine::ui;

// A data source that records what the table asks of it. Being a component, it lives on an object
// of its own, which lets a test destroy it while the table remains.
class Rows : public engine::Component, public TableViewDataSource {
public:
    int count = 100;
    // A test may replace this or `count` at any time, and calls ReloadData afterwards so that the
    // table takes up the new rows.
    std::function<float(int)> height = [](int) { return 100.0f; };
    int created = 0;
    std::vector<int> appeared;

    int NumberOfRows(TableView&) override { return count; }
    float HeightForRow(TableView&, int row) override { return height(row); }
    // A used cell is asked for first and a new one built only when there is none, so `created`
    // counts the cells that really exist. The identifier set on a new cell must match the one
    // asked for, or it would not be found for reuse.
    TableViewCell* CellForRow(TableView& table, int row) override {
        TableViewCell* cell = table.DequeueReusableCell("row");
        if (!cell) {
            ++created;
            GameObject* o = GetGameObject()->GetWorld().CreateObject("cell" + std::to_string(created));
            o->AddComponent<RectTransform>();
            o->AddComponent<Image>();
            cell = o->AddComponent<TableViewCell>();
            cell->SetReuseIdentifier("row");
        }
        // Done for reused cells too, since they still carry the name of the row they showed
        // before.
        cell->GetGameObject()->SetName("row" + std::to_string(row));
        return cell;
    }
    void RowBecameVisible(TableView&, int row) override { appeared.push_back(row); }
};

class TableViewTest : public ::testing::Test, public widget_tests::WidgetScene {
public:
    static constexpr float kView = 1000;

    // The scroll view and its content are in place before the table joins the same object. The
    // step lays out the first rows, so tests begin with rows 0 to 10 already created and reported.
    TableViewTest() {
        GameObject* v = Box(nullptr, "table", 0, 0, 1080, kView);
        v->AddComponent<ScrollView>()->SetContent(Rt(Box(v, "content", 0, 0, 0, 0, false)));
        table = v->AddComponent<TableView>();
        rows = rig.World().CreateObject("rows")->AddComponent<Rows>();
        table->SetDataSource(rows);
        rig.Step();
    }

    // Every laid-out row has a live cell showing it, its top at the row's place.
    void ExpectCellsInPlace() {
        // An empty table has its last row one before its first, so nothing is checked then. The
        // view's top is at 1000 on screen: at offset 300, row 5 with its top at 500 must appear at
        // 1000 + 300 - 500 = 800.
        for (int r = table->FirstVisibleRow(); r <= table->LastVisibleRow(); ++r) {
            TableViewCell* cell = table->CellAtRow(r);
            ASSERT_NE(cell, nullptr) << r;
            EXPECT_EQ(cell->Row(), r);
            EXPECT_TRUE(cell->GetGameObject()->ActiveSelf());
            const float top = Rt(cell->GetGameObject())->GetWorldCorners().topLeft.y;
            EXPECT_NEAR(top, kView + table->ScrollOffset() - table->RowTop(r), 0.01f) << r;
        }
    }

    TableView* table = nullptr;
    Rows* rows = nullptr;
};

TEST_F(TableViewTest, OnlyRowsInViewHaveCellsAndScrollingFarReusesThem) {
    // 1000 of view and 50 of margin on each side meet rows 0..10.
    EXPECT_EQ(table->FirstVisibleRow(), 0);
    EXPECT_EQ(table->LastVisibleRow(), 10);
    EXPECT_EQ(rows->created, 11);
    ExpectCellsInPlace();
    // Steps of 70 do not divide the row height of 100, so the view's edges cut rows at many
    // different places. The check reads the offset back from the table, so it also holds for
    // requests past the last full view at 9000.
    for (float offset = 0; offset <= table->ContentHeight(); offset += 70) {
        table->SetScrollOffset(offset);
        ExpectCellsInPlace();
    }
    // View and margins span 1100, which can touch 12 rows: at offset 70 they cover 20 to 1120,
    // rows 0 to 11.
    EXPECT_LE(rows->created, 12) << "no more cells than the view and margin can hold";
    EXPECT_EQ(table->ContentHeight(), 10000);
}

TEST_F(TableViewTest, ScrollingTheViewMovesTheCellsBeforeTheFrameIsDrawn) {
    table->Scroll()->SetVerticalNormalizedPosition(0);  // the last rows
    // A single frame has to be enough for the table to follow its scroll view. The offset is now
    // 9000 and the band 8950 to 10050 meets rows 89 to 99.
    rig.Step();
    EXPECT_EQ(table->LastVisibleRow(), 99);
    EXPECT_EQ(table->FirstVisibleRow(), 89);
    ExpectCellsInPlace();
}

TEST_F(TableViewTest, TheDataSourceHearsEachRowComeIntoView) {
    std::vector<int> first(11);
    for (int i = 0; i < 11; ++i) first[static_cast<size_t>(i)] = i;
    EXPECT_EQ(rows->appeared, first);
    rows->appeared.clear();
    table->SetScrollOffset(300);  // rows 2..13
    // The band is now 250 to 1350. Rows 2 to 10 were in view already, so only the three new ones
    // are reported, without waiting for a frame.
    EXPECT_EQ(rows->appeared, (std::vector<int>{11, 12, 13}));
    rows->appeared.clear();
    table->SetScrollOffset(310);
    EXPECT_TRUE(rows->appeared.empty()) << "rows already in view are not told again";
    table->SetScrollOffset(0);
    // Rows 0 and 1 had left the view, so they are reported a second time on return.
    EXPECT_EQ(rows->appeared, (std::vector<int>{0, 1}));
}

TEST_F(TableViewTest, RowsOfDifferentHeightsStackFromTheTop) {
    rows->count = 30;
    // Each pair of rows takes 200, so 30 rows make 3000. At offset 420 the band from 370 to 1470
    // starts inside row 3 (250 to 400) and ends inside row 15 (1450 to 1600).
    rows->height = [](int r) { return r % 2 ? 150.0f : 50.0f; };
    table->ReloadData();
    EXPECT_EQ(table->ContentHeight(), 3000);
    EXPECT_EQ(table->RowTop(3), 50 + 150 + 50);
    table->SetScrollOffset(420);
    ExpectCellsInPlace();
}

TEST_F(TableViewTest, ReloadKeepsTheOffsetClampedToTheNewRows) {
    struct Case {
        const char* name;
        float offset;
        int count;
        float expected;
    };
    // The largest offset is the row count times 100 less the view's 1000, and not below 0. Twenty
    // rows give 2000 - 1000 = 1000, while five rows fit whole and give 0.
    const Case cases[] = {
        {"same rows", 4200, 100, 4200},
        {"more rows", 9000, 200, 9000},
        {"fewer rows", 9000, 20, 1000},
        {"fewer rows than fit", 500, 5, 0},
        {"no rows", 500, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case starts from 100 rows again, so that its offset can be reached before the rows
        // change.
        rows->count = 100;
        table->ReloadData();
        table->SetScrollOffset(k.offset);
        rows->count = k.count;
        table->ReloadData();
        EXPECT_EQ(table->ScrollOffset(), k.expected);
        EXPECT_EQ(table->RowCount(), k.count);
        if (k.count == 0) {
            EXPECT_EQ(table->LastVisibleRow() - table->FirstVisibleRow(), -1);
        }
        ExpectCellsInPlace();
    }
    // The limit holds over all the cases together, so cells must survive a reload and be used
    // again.
    EXPECT_LE(rows->created, 12);
}

TEST_F(TableViewTest, ADestroyedDataSourceLeavesAnEmptyTable) {
    rig.World().Destroy(rows->GetGameObject());
    rig.Step();
    // The reload comes after the source has gone, and must find no rows instead of asking the
    // destroyed object.
    table->ReloadData();
    EXPECT_EQ(table->RowCount(), 0);
    EXPECT_EQ(table->DataSource(), nullptr);
}

}  // namespace
