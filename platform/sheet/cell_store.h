#pragma once
// Cells of one sheet: columns of 256-row blocks allocated on first use, so a
// sheet of a million rows costs what its used cells cost and a lone far
// cell costs one block.
#include "platform/sheet/ast.h"
#include "platform/sheet/value.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

namespace sheet {

// 24 bytes: the value (text lives in the workbook's text pool), the opaque
// style, the formula and the head of the list of formulas that name this cell.
struct CellData {
  ValueType type = ValueType::Empty;
  ErrorCode error = ErrorCode::Null;
  int32_t style = 0;
  uint32_t formula = 0;     // formula id + 1, 0 for none
  uint32_t dependents = 0;  // edge id + 1 of the first formula naming this cell, 0 for none
  union {
    double number = 0;      // Number, Boolean (1 or 0)
    uint32_t text;          // Text: index in the text pool
  };
};

class CellStore {
 public:
  static constexpr int kBlockBits = 8;
  static constexpr int32_t kBlockRows = 1 << kBlockBits;
  using Block = std::array<CellData, kBlockRows>;

  const CellData* find(int32_t row, int32_t col) const {
    if (col < 0 || size_t(col) >= columns_.size() || row < 0) return nullptr;
    const auto& blocks = columns_[size_t(col)];
    const size_t b = size_t(row) >> kBlockBits;
    if (b >= blocks.size() || !blocks[b]) return nullptr;
    return &(*blocks[b])[size_t(row) & (kBlockRows - 1)];
  }
  CellData* find(int32_t row, int32_t col) {
    return const_cast<CellData*>(static_cast<const CellStore*>(this)->find(row, col));
  }
  // REQUIRES 0 <= row < kMaxRows, 0 <= col < kMaxCols.
  CellData& at(int32_t row, int32_t col) {
    if (size_t(col) >= columns_.size()) columns_.resize(size_t(col) + 1);
    auto& blocks = columns_[size_t(col)];
    const size_t b = size_t(row) >> kBlockBits;
    if (b >= blocks.size()) blocks.resize(b + 1);
    if (!blocks[b]) blocks[b] = std::make_unique<Block>();
    return (*blocks[b])[size_t(row) & (kBlockRows - 1)];
  }

  // Calls f(row, col, cell) for each allocated cell in the area, column by
  // column; stops when f returns false. Returns false if stopped.
  template <class F>
  bool forEach(const Area& a, F&& f) const {
    const int32_t lastCol = std::min<int32_t>(a.col2, int32_t(columns_.size()) - 1);
    for (int32_t c = a.col; c <= lastCol; ++c) {
      const auto& blocks = columns_[size_t(c)];
      const size_t lastBlock = std::min(size_t(a.row2) >> kBlockBits, blocks.size() ? blocks.size() - 1 : 0);
      for (size_t b = size_t(a.row) >> kBlockBits; b <= lastBlock && b < blocks.size(); ++b) {
        if (!blocks[b]) continue;
        const int32_t base = int32_t(b << kBlockBits);
        const int32_t from = std::max(a.row, base), to = std::min(a.row2, base + kBlockRows - 1);
        for (int32_t r = from; r <= to; ++r)
          if (!f(r, c, (*blocks[b])[size_t(r - base)])) return false;
      }
    }
    return true;
  }

  int32_t columnCount() const { return int32_t(columns_.size()); }

 private:
  std::vector<std::vector<std::unique_ptr<Block>>> columns_;
};

}  // namespace sheet
