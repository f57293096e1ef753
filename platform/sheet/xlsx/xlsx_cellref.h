#pragma once
// A1 cell names, ranges and the moving of references that shared formulas need.
#include "platform/sheet/xlsx/xlsx_package.h"

namespace sheet::xlsx {

bool parseRange(QStringView text, CellRange* range);  // "A1:B2" or a single "A1"
QString rangeName(const CellRange& range);

// The formula of a cell that shares the formula `formula` of a cell dRow rows
// and dCol columns away: relative references move, absolute ones stay, and a
// reference moved off the sheet becomes #REF!.
QString shiftFormula(QStringView formula, int dRow, int dCol);

}  // namespace sheet::xlsx
