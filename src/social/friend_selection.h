// The choosing of friends, apart from any screen: the rows of a picker with their ticks, and the pager that shows a
// long list a page at a time, wrapping round to its head.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace puffmere {

struct PickerRow {
    std::string id;
    std::string name;
    bool selected = false;
};

class FriendSelection {
public:
    void fill(std::vector<PickerRow> rows) { rows_ = std::move(rows); }
    const std::vector<PickerRow>& rows() const { return rows_; }
    bool empty() const { return rows_.empty(); }

    // By id, so that a row keeps its friend however the list is built; false when the id is not listed.
    bool toggle(const std::string& id);
    // Selects every row unless all are selected already, in which case none is.
    void selectAll();
    void setAll(bool selected);
    bool allSelected() const;
    int selectedCount() const;
    std::vector<std::string> selectedIds() const;

private:
    std::vector<PickerRow> rows_;
};

// One page of `size` from a list of `count`, from a stored start: the positions shown, and the start of the next
// page. A list no longer than a page is shown whole and keeps its start; a short last page is filled from the head;
// a start beyond the list, which may have shrunk since, begins again at 0.
struct Page {
    std::vector<int> positions;
    std::optional<int> nextStart;
};
Page wrapPage(int count, int start, int size);

// The recipients of one request at most.
inline constexpr int requestBatch = 50;
// The next batch taken from the front of a queue.
std::vector<std::string> takeBatch(std::vector<std::string>& queue, int size = requestBatch);

}  // namespace puffmere
