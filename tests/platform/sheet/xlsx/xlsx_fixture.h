#pragma once
// A package written by hand in the manner of another producer, and helpers to
// take packages apart and put them together again.
#include "platform/sheet/xlsx/xlsx_package.h"

#include <gtest/gtest.h>

namespace sheet::xlsx::fixture {

// The parts of a small workbook with one sheet of every kind of content.
std::vector<Part> foreignParts();
QByteArray zipOf(const std::vector<Part>& parts);
std::vector<Part> unzip(const QByteArray& bytes);
const Part* findPart(const std::vector<Part>& parts, const QString& name);
std::vector<Part> withPart(std::vector<Part> parts, const QString& name, const QByteArray& data);
Package readOk(const QByteArray& bytes);
const CellRecord* cellAt(const SheetData& sheet, const char* name);
CellRecord* cellAt(SheetData& sheet, const char* name);

}  // namespace sheet::xlsx::fixture
