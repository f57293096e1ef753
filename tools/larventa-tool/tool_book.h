#pragma once
// The course's workbook sources (.book, .table; course/README.md) into a
// workbook: the cells entered as a pupil types them and computed by the
// course's engine, then the styles, widths and merges of the source.
#include "platform/sheet/book/sheet_document.h"

#include <QStringList>
#include <memory>

namespace larventa_tool {

struct BookResult {
  std::unique_ptr<sheet::book::Document> document;  // the workbook, computed and styled
  QByteArray xlsx;                                   // its package
  QStringList errors;                                // "LINE: what is wrong"
};

BookResult buildBook(const QString& source);

// A number format code as the Russian edition shows it ("# ##0,00", "0%")
// in the file's notation ("#,##0.00").
QString fileFormatCode(const QString& russian);

}  // namespace larventa_tool
