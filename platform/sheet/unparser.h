#pragma once
// Ast back to formula text in either notation, so a formula typed by the
// pupil is stored in the file form and shown again as typed.
#include "platform/sheet/ast.h"
#include "platform/sheet/lexer.h"

#include <QString>
#include <functional>

namespace sheet {

using SheetName = std::function<QString(int)>;

// Formula text without the leading '=' for the Ast placed at (row, col).
QString unparse(const Ast& ast, Notation notation, int32_t row, int32_t col, const SheetName& sheetName);

// "A1", "$B$7": the name of a cell with its $ marks.
QString cellName(int32_t row, int32_t col, bool absRow = false, bool absCol = false);
QString columnName(int32_t col);

}  // namespace sheet
