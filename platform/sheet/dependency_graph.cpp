#include "platform/sheet/dependency_graph.h"

#include <algorithm>

namespace sheet {

void EdgeLists::add(uint32_t& head, uint32_t formula) {
  uint32_t id;
  if (!free_.empty()) {
    id = free_.back();
    free_.pop_back();
    edges_[id - 1] = {formula, head};
  } else {
    edges_.push_back({formula, head});
    id = uint32_t(edges_.size());
  }
  head = id;
}

void EdgeLists::remove(uint32_t& head, uint32_t formula) {
  uint32_t* link = &head;
  while (*link) {
    Edge& e = edges_[*link - 1];
    if (e.formula == formula) {
      const uint32_t id = *link;
      *link = e.next;
      free_.push_back(id);
      return;
    }
    link = &e.next;
  }
}

void RangeIndex::addUser(const Area& area, uint32_t formula) {
  const AreaKey k{area.sheet, area.row, area.col, area.row2, area.col2};
  auto it = byArea_.find(k);
  uint32_t id;
  if (it == byArea_.end()) {
    if (!freeRanges_.empty()) {
      id = freeRanges_.back();
      freeRanges_.pop_back();
    } else {
      id = uint32_t(ranges_.size());
      ranges_.emplace_back();
    }
    ranges_[id] = Range{area, 0, 0, 0};
    byArea_.emplace(k, id);
    place(id, true);
  } else {
    id = it->second;
  }
  Range& r = ranges_[id];
  ++r.users;
  edges_.add(r.dependents, formula);
}

void RangeIndex::removeUser(const Area& area, uint32_t formula) {
  const auto it = byArea_.find(AreaKey{area.sheet, area.row, area.col, area.row2, area.col2});
  if (it == byArea_.end()) return;
  const uint32_t id = it->second;
  Range& r = ranges_[id];
  edges_.remove(r.dependents, formula);
  if (--r.users > 0) return;
  place(id, false);
  byArea_.erase(it);
  freeRanges_.push_back(id);
}

void RangeIndex::place(uint32_t id, bool add) {
  const Area& a = ranges_[id].area;
  const size_t sheet = size_t(a.sheet);
  if (a.col2 - a.col + 1 > kWideColumns) {
    if (wide_.size() <= sheet) wide_.resize(sheet + 1);
    auto& list = wide_[sheet];
    if (add) list.push_back(id);
    else list.erase(std::find(list.begin(), list.end(), id));
    return;
  }
  if (levelMasks_.size() <= sheet) levelMasks_.resize(sheet + 1);
  auto& masks = levelMasks_[sheet];
  if (masks.size() <= size_t(a.col2)) masks.resize(size_t(a.col2) + 1, 0);
  for (int32_t col = a.col; col <= a.col2; ++col) {
    decompose(a.row, a.row2, [&](int depth, uint32_t index) {
      const uint64_t k = key(a.sheet, col, depth, index);
      if (add) {
        buckets_[k].ranges.push_back(id);
        masks[size_t(col)] |= 1u << depth;
        return;
      }
      const auto it = buckets_.find(k);
      if (it == buckets_.end()) return;
      auto& ranges = it->second.ranges;
      const auto pos = std::find(ranges.begin(), ranges.end(), id);
      if (pos != ranges.end()) {
        *pos = ranges.back();
        ranges.pop_back();
      }
      if (ranges.empty()) buckets_.erase(it);  // the level bit stays: a harmless extra look-up
    });
  }
}

}  // namespace sheet
