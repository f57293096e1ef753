#pragma once
// How one cell is drawn, resolved from the package's styles: the font, the
// fill, the alignment and the number format code.
#include "platform/sheet/xlsx/xlsx_package.h"

#include <QString>
#include <QtGui/qrgb.h>

namespace sheet::book {

struct CellFormat {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  double size = 11;  // points
  QString fontName = QStringLiteral("Calibri");
  QRgb textColor = qRgb(0, 0, 0);
  bool filled = false;  // a solid fill in fillColor
  QRgb fillColor = qRgb(255, 255, 255);
  xlsx::HAlign align = xlsx::HAlign::General;
  QString numberFormat = QStringLiteral("General");
};

// The format of style index `style` (cellXfs); the defaults for an index the
// package does not have.
CellFormat resolveFormat(const xlsx::Package& package, int style);

// Excel's units to screen pixels at 96 dpi: a column width in characters of
// the default font, a row height in points.
int columnWidthPixels(double characters);
int rowHeightPixels(double points);

}  // namespace sheet::book
