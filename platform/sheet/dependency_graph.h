#pragma once
// Who depends on what. Single-cell references are edges in a pooled list
// whose head sits in the named cell. Ranges are shared vertices (one per
// distinct rectangle) indexed per column by a segment tree over rows, so
// "which ranges hold this cell" costs a few hash look-ups. Every range in a
// tree node holds the node's whole row span, so once a node has been walked
// in a marking round all its ranges are marked and it is skipped after.
#include "platform/sheet/ast.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace sheet {

class EdgeLists {
 public:
  // Lists are identified by a head word (0 = empty) that the owner keeps.
  void add(uint32_t& head, uint32_t formula);
  void remove(uint32_t& head, uint32_t formula);  // one occurrence
  template <class F>
  void forEach(uint32_t head, F&& f) const {
    for (uint32_t e = head; e; e = edges_[e - 1].next) f(edges_[e - 1].formula);
  }
  size_t memoryBytes() const { return edges_.capacity() * sizeof(Edge); }

 private:
  struct Edge {
    uint32_t formula;
    uint32_t next;  // edge id + 1
  };
  std::vector<Edge> edges_;
  std::vector<uint32_t> free_;
};

class RangeIndex {
 public:
  explicit RangeIndex(EdgeLists& edges) : edges_(edges) {}

  void addUser(const Area& area, uint32_t formula);
  void removeUser(const Area& area, uint32_t formula);

  // Calls f(formula) for the dependents of every range holding the cell
  // that has not been visited in this round. Rounds are numbered by `round`.
  template <class F>
  void forEachDependent(int32_t sheet, int32_t row, int32_t col, uint32_t round, F&& f) {
    auto visit = [&](uint32_t id) {
      Range& r = ranges_[id];
      if (r.round == round || r.users == 0) return;
      r.round = round;
      edges_.forEach(r.dependents, f);
    };
    if (size_t(sheet) < levelMasks_.size() && size_t(col) < levelMasks_[size_t(sheet)].size()) {
      const uint32_t mask = levelMasks_[size_t(sheet)][size_t(col)];
      for (int depth = 0; depth <= kDepth; ++depth) {
        if (!(mask & (1u << depth))) continue;
        const auto it = buckets_.find(key(sheet, col, depth, uint32_t(row) >> (kDepth - depth)));
        if (it == buckets_.end() || it->second.round == round) continue;
        it->second.round = round;
        for (uint32_t id : it->second.ranges) visit(id);
      }
    }
    if (size_t(sheet) < wide_.size())
      for (uint32_t id : wide_[size_t(sheet)]) {
        const Area& a = ranges_[id].area;
        if (row >= a.row && row <= a.row2 && col >= a.col && col <= a.col2) visit(id);
      }
  }

  size_t rangeCount() const { return byArea_.size(); }

 private:
  static constexpr int kDepth = 20;            // 2^20 rows
  static constexpr int32_t kWideColumns = 64;  // wider ranges are kept in a plain list per sheet

  struct Range {
    Area area;
    uint32_t users = 0;
    uint32_t dependents = 0;  // edge list head
    uint32_t round = 0;
  };
  struct Bucket {
    std::vector<uint32_t> ranges;
    uint32_t round = 0;
  };
  struct AreaKey {
    int32_t sheet, row, col, row2, col2;
    bool operator==(const AreaKey&) const = default;
  };
  struct AreaHash {
    size_t operator()(const AreaKey& k) const {
      const uint64_t a = (uint64_t(uint32_t(k.row)) << 32) | uint32_t(k.col);
      const uint64_t b = (uint64_t(uint32_t(k.row2)) << 32) | uint32_t(k.col2);
      return size_t(mix(a ^ mix(b ^ mix(uint64_t(uint32_t(k.sheet))))));
    }
    static uint64_t mix(uint64_t x) {  // splitmix64 finaliser
      x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
      x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
      return x ^ (x >> 31);
    }
  };

  static uint64_t key(int32_t sheet, int32_t col, int depth, uint32_t index) {
    return (uint64_t(uint32_t(sheet)) << 40) | (uint64_t(uint32_t(col)) << 26) | (uint64_t(depth) << 21) | index;
  }
  // Tree nodes whose row spans exactly tile [row, row2].
  template <class F>
  static void decompose(int32_t row, int32_t row2, F&& f, int depth = 0, uint32_t index = 0) {
    const int64_t lo = int64_t(index) << (kDepth - depth), hi = ((int64_t(index) + 1) << (kDepth - depth)) - 1;
    if (hi < row || lo > row2) return;
    if (lo >= row && hi <= row2) {
      f(depth, index);
      return;
    }
    decompose(row, row2, f, depth + 1, index * 2);
    decompose(row, row2, f, depth + 1, index * 2 + 1);
  }
  void place(uint32_t id, bool add);

  EdgeLists& edges_;
  std::vector<Range> ranges_;
  std::vector<uint32_t> freeRanges_;
  std::unordered_map<AreaKey, uint32_t, AreaHash> byArea_;
  std::unordered_map<uint64_t, Bucket> buckets_;
  std::vector<std::vector<uint32_t>> levelMasks_;  // [sheet][col]: depths with buckets
  std::vector<std::vector<uint32_t>> wide_;        // [sheet]: ranges wider than kWideColumns
};

}  // namespace sheet
