/*
 * Keeps cells for a window of rows over a scrolled content rect. ReloadData asks the source for
 * the heights, stores running tops and sizes the content; Refresh turns the scroll offset into a
 * row range by binary search and moves cells between visible_ and pool_. Scrolling reaches Refresh
 * through the scroll view's notice, while ReloadData and SetScrollOffset call it directly. tops_
 * and heights_ run in parallel, and visible_[i] belongs to row first_ + i, so each group has to
 * change together.
 */
#include "engine/ui/TableView.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

namespace engine::ui {

void TableView::OnCreated() {
    if (ScrollView* scroll = Scroll()) {
        scroll->SetHorizontal(false);
        scroll->SetVertical(true);
        scroll->OnValueChanged().Add(this, &TableView::OnScrolled);
    } else {
        Log::Error("TableView on " + GetGameObject()->Name() + " has no ScrollView beside it");
    }
}

void TableView::OnDestroyed() {
    if (ScrollView* scroll = Scroll()) scroll->OnValueChanged().Remove(this, &TableView::OnScrolled);
}

ScrollView* TableView::Scroll() const { return GetComponent<ScrollView>(); }

void TableView::SetDataSource(TableViewDataSource* source) {
    source_ = source;
    auto* object = dynamic_cast<Object*>(source);
    // Tells a source that never was an engine object from one that has since gone; the weak
    // reference yields null in both cases.
    sourceIsObject_ = object != nullptr;
    sourceObject_ = object;
    reloadPending_ = source != nullptr;
}

TableViewDataSource* TableView::DataSource() const {
    if (sourceIsObject_) {
        const Object* o = sourceObject_.Get();
        if (!o || o->IsDestroyed()) return nullptr;
    }
    return source_;
}

void TableView::LateUpdate() {
    // Deferring the load means that setting several sources within a frame reads only the last
    // one.
    if (reloadPending_) ReloadData();
}

float TableView::ViewHeight() const {
    const ScrollView* scroll = Scroll();
    const RectTransform* view = scroll ? scroll->Viewport() : nullptr;
    return view ? view->Rect().height : 0;
}

float TableView::ScrollOffset() const {
    const ScrollView* scroll = Scroll();
    const RectTransform* content = scroll ? scroll->Content() : nullptr;
    // Content is anchored and pivoted at the view's top with y up, so lifting it by 120 shows what
    // lies 120 below its top.
    return content ? content->AnchoredPosition().y : 0;
}

void TableView::SetScrollOffset(float offset) {
    ScrollView* scroll = Scroll();
    RectTransform* content = scroll ? scroll->Content() : nullptr;
    if (!content) return;
    content->SetAnchoredPosition({content->AnchoredPosition().x, offset});
    Refresh();
}

float TableView::RowTop(int row) const {
    return row >= 0 && row < RowCount() ? tops_[static_cast<size_t>(row)] : 0;
}

TableViewCell* TableView::CellAtRow(int row) const {
    if (row < first_ || row > last_) return nullptr;
    return visible_[static_cast<size_t>(row - first_)].Get();
}

TableViewCell* TableView::DequeueReusableCell(const std::string& reuseIdentifier) {
    for (auto it = pool_.begin(); it != pool_.end(); ++it) {
        TableViewCell* cell = it->Get();
        // Dead references are passed over here; Refresh sweeps them out when it places a cell.
        if (!cell || cell->ReuseIdentifier() != reuseIdentifier) continue;
        pool_.erase(it);
        return cell;
    }
    return nullptr;
}

void TableView::Recycle(TableViewCell* cell) {
    if (!cell) return;
    cell->row_ = -1;
    cell->GetGameObject()->SetActive(false);
    pool_.emplace_back(cell);
}

void TableView::ReloadData() {
    reloadPending_ = false;
    ScrollView* scroll = Scroll();
    RectTransform* content = scroll ? scroll->Content() : nullptr;
    TableViewDataSource* source = DataSource();
    const float offset = ScrollOffset();
    // Every cell goes to the pool before the source is asked again, so the rebuilt rows can reuse
    // them.
    for (const Ref<TableViewCell>& ref : visible_) Recycle(ref.Get());
    visible_.clear();
    first_ = 0, last_ = -1;
    tops_.clear();
    heights_.clear();
    total_ = 0;
    if (source) {
        const int rows = std::max(0, source->NumberOfRows(*this));
        for (int r = 0; r < rows; ++r) {
            // Negative heights become 0 so that tops_ never decreases, which the binary searches
            // in Refresh rely on. Heights 40, 60 and 50 give tops 0, 40 and 100 and a total of
            // 150.
            const float h = std::max(0.0f, source->HeightForRow(*this, r));
            tops_.push_back(total_);
            heights_.push_back(h);
            total_ += h;
        }
    }
    if (!content) return;
    // The content hangs from the view's top, as wide as the view, as tall as the rows.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, total_});
    // When the rows are shorter than the view the limit is 0, which also keeps the clamp's bounds
    // in order.
    const float maxOffset = std::max(0.0f, total_ - ViewHeight());
    content->SetAnchoredPosition({0, std::clamp(offset, 0.0f, maxOffset)});
    Refresh();
}

void TableView::PlaceCell(TableViewCell* cell, int row) {
    GameObject* o = cell->GetGameObject();
    RectTransform* content = Scroll()->Content();
    if (o->Parent() != content->GetGameObject()) o->SetParent(content->GetGameObject(), false);
    RectTransform* rt = o->GetComponent<RectTransform>();
    if (!rt) rt = o->AddComponent<RectTransform>();
    rt->SetAnchors({0, 1}, {1, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({0, heights_[static_cast<size_t>(row)]});
    // Rows run downwards while y points up, hence the negated top.
    rt->SetAnchoredPosition({0, -tops_[static_cast<size_t>(row)]});
    cell->row_ = row;
}

void TableView::OnScrolled(Vec2) { Refresh(); }

void TableView::Refresh() {
    ScrollView* scroll = Scroll();
    TableViewDataSource* source = DataSource();
    // The source's callbacks may scroll the table; a nested pass would replace visible_ while this
    // one is still walking it.
    if (refreshing_ || !scroll || !scroll->Content()) return;
    refreshing_ = true;
    // Rows meeting [top, bottom) of the view, measured down from the content's top.
    const float top = ScrollOffset() - margin_;
    const float bottom = ScrollOffset() + ViewHeight() + margin_;
    int first = 0, last = -1;
    if (!tops_.empty() && source) {
        const auto begin = std::upper_bound(tops_.begin(), tops_.end(), top);
        // Steps back to the row that starts at or above top: with tops 0, 40 and 100, a top of 45
        // finds row 1. A negative top would give -1, so it is held at 0. The loop then skips rows
        // that end at or before top.
        first = std::max(0, static_cast<int>(begin - tops_.begin()) - 1);
        while (first < RowCount() && tops_[static_cast<size_t>(first)] + heights_[static_cast<size_t>(first)] <= top) ++first;
        // A row starting exactly at bottom is left out: with bottom 100 and the same tops, the
        // last row is 1.
        const auto end = std::lower_bound(tops_.begin(), tops_.end(), bottom);
        last = static_cast<int>(end - tops_.begin()) - 1;
    }
    // Cells of rows that left go back to the pool first, so the new rows can take them.
    std::vector<Ref<TableViewCell>> kept(last >= first ? static_cast<size_t>(last - first + 1) : 0);
    for (int r = first_; r <= last_; ++r) {
        TableViewCell* cell = visible_[static_cast<size_t>(r - first_)].Get();
        if (r >= first && r <= last)
            kept[static_cast<size_t>(r - first)] = cell;
        else
            Recycle(cell);
    }
    std::vector<int> appeared;
    for (int r = first; r <= last; ++r) {
        Ref<TableViewCell>& slot = kept[static_cast<size_t>(r - first)];
        // Also empty for a row that stayed in view but has no live cell, so the source is asked
        // for it again.
        if (slot.Get()) continue;
        TableViewCell* cell = source->CellForRow(*this, r);
        if (!cell) {
            Log::Error("TableView on " + GetGameObject()->Name() + ": no cell for row " + std::to_string(r));
            continue;
        }
        // Covers a source that returns a pooled cell without dequeuing it; left in the pool, the
        // cell could be handed to a second row.
        std::erase_if(pool_, [cell](const Ref<TableViewCell>& p) { return p.Get() == cell || !p; });
        // Placed before it is activated, so it never becomes active at its previous row's
        // position.
        PlaceCell(cell, r);
        cell->GetGameObject()->SetActive(true);
        slot = cell;
        appeared.push_back(r);
    }
    visible_ = std::move(kept);
    first_ = first, last_ = last;
    // The new range is stored and the guard lifted before the source hears of new rows, so its
    // handler can look up cells or scroll. The source is fetched anew for each row, since a
    // handler may replace it.
    refreshing_ = false;
    for (int r : appeared)
        if (TableViewDataSource* s = DataSource()) s->RowBecameVisible(*this, r);
}

}  // namespace engine::ui
