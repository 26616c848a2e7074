/*
 * Keeps the ticks of a friend picker and cuts lists into pages and batches. The selection works on
 * its rows in place, while wrapPage deals only in positions, so the caller stores nextStart and
 * passes it back.
 */
#include "social/friend_selection.h"

#include <algorithm>

namespace puffmere {

bool FriendSelection::toggle(const std::string& id) {
    const auto row = std::ranges::find(rows_, id, &PickerRow::id);
    if (row == rows_.end()) return false;
    row->selected = !row->selected;
    return true;
}

void FriendSelection::selectAll() { setAll(!allSelected()); }

void FriendSelection::setAll(bool selected) {
    for (PickerRow& row : rows_) row.selected = selected;
}

// An empty list needs its own check, because all_of is true for no rows.
bool FriendSelection::allSelected() const { return !rows_.empty() && std::ranges::all_of(rows_, &PickerRow::selected); }

int FriendSelection::selectedCount() const {
    return static_cast<int>(std::ranges::count_if(rows_, &PickerRow::selected));
}

std::vector<std::string> FriendSelection::selectedIds() const {
    std::vector<std::string> ids;
    for (const PickerRow& row : rows_)
        if (row.selected) ids.push_back(row.id);
    return ids;
}

Page wrapPage(int count, int start, int size) {
    Page page;
    if (count <= size) {
        for (int position = 0; position < count; ++position) page.positions.push_back(position);
        return page;
    }
    if (start < 0 || start >= count) start = 0;
    const int taken = std::min(size, count - start);
    for (int position = start; position < start + taken; ++position) page.positions.push_back(position);
    if (taken == size) {
        // This may equal count, as with 10 entries, size 4 and start 6; the next call then begins
        // again at 0.
        page.nextStart = start + size;
        return page;
    }
    // With 10 entries, size 4 and start 8, the page is 8, 9, 0, 1 and the next one starts at 2.
    const int missing = size - taken;
    for (int position = 0; position < missing; ++position) page.positions.push_back(position);
    page.nextStart = missing;
    return page;
}

std::vector<std::string> takeBatch(std::vector<std::string>& queue, int size) {
    // A queue of 120 gives batches of 50, 50 and 20, then empty ones.
    const auto end = queue.begin() + std::min<std::ptrdiff_t>(size, static_cast<std::ptrdiff_t>(queue.size()));
    std::vector<std::string> batch(queue.begin(), end);
    queue.erase(queue.begin(), end);
    return batch;
}

}  // namespace puffmere
