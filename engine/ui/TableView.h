#pragma once
// A vertical list of rows on a ScrollView (on the same object), top to bottom, that keeps cells
// only for the rows in view plus a margin above and below. A row that scrolls away gives its cell
// back to a pool by reuse identifier (deactivated, kept under the content); the data source makes
// the cells, taking one from the pool with DequeueReusableCell when it can.
//
// The table sets the content's height to the rows' total and places each cell across the full
// width at its row's place. ReloadData asks the data source again and keeps the scroll offset
// from the top, clamped to the new height.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine::ui {

class ScrollView;
class TableView;

// One row's object. Set the reuse identifier when making it.
class TableViewCell : public Component {
public:
    const std::string& ReuseIdentifier() const { return reuseIdentifier_; }
    void SetReuseIdentifier(std::string id) { reuseIdentifier_ = std::move(id); }
    // The row it shows, or -1 while pooled.
    int Row() const { return row_; }

private:
    friend class TableView;
    std::string reuseIdentifier_;
    int row_ = -1;
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int NumberOfRows(TableView& table) = 0;
    virtual float HeightForRow(TableView& table, int row) = 0;
    // A cell set up for the row: a dequeued one or a new one (the table parents and places it).
    virtual TableViewCell* CellForRow(TableView& table, int row) = 0;
    // The row came into view (its cell is in place).
    virtual void RowBecameVisible(TableView& table, int row) { (void)table, (void)row; }
};

class TableView : public Component {
public:
    // A data source that is an engine object is held weakly; any other must outlive the table.
    // Setting one loads its rows before the next drawing.
    void SetDataSource(TableViewDataSource* source);
    TableViewDataSource* DataSource() const;

    // Rows laid out beyond the view's top and bottom edges, in content units.
    float Margin() const { return margin_; }
    void SetMargin(float m) { margin_ = m; }

    // Asks the data source for everything again; the scroll offset stays, clamped.
    void ReloadData();
    // A pooled cell with that identifier, or null; the caller sets it up and returns it.
    TableViewCell* DequeueReusableCell(const std::string& reuseIdentifier);

    int RowCount() const { return static_cast<int>(tops_.size()); }
    // The cell showing the row, or null when the row is not laid out.
    TableViewCell* CellAtRow(int row) const;
    // The laid-out rows, first and last; last < first when none.
    int FirstVisibleRow() const { return first_; }
    int LastVisibleRow() const { return last_; }
    // Distance of a row's top from the content's top.
    float RowTop(int row) const;
    float ContentHeight() const { return total_; }
    // How far the content is scrolled down from its top, in content units.
    float ScrollOffset() const;
    void SetScrollOffset(float offset);
    ScrollView* Scroll() const;

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void LateUpdate() override;

private:
    void OnScrolled(Vec2 position);
    // Lays out the rows the view shows now: takes back cells that left, asks for the new ones.
    void Refresh();
    void Recycle(TableViewCell* cell);
    float ViewHeight() const;
    void PlaceCell(TableViewCell* cell, int row);

    TableViewDataSource* source_ = nullptr;
    Ref<Object> sourceObject_;
    bool sourceIsObject_ = false;
    float margin_ = 50;
    std::vector<float> tops_;  // per row, from the content's top
    std::vector<float> heights_;
    float total_ = 0;
    std::vector<Ref<TableViewCell>> visible_;  // rows first_..last_
    std::vector<Ref<TableViewCell>> pool_;
    int first_ = 0, last_ = -1;
    bool reloadPending_ = false;
    bool refreshing_ = false;
};

}  // namespace engine::ui
