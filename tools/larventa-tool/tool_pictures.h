#pragma once
// Demo pictures for the content tree, drawn with QPainter: recognisable
// spreadsheet-like scenes with their caption.
#include <QImage>
#include <QString>

namespace larventa_tool {

// A bitmap of that size showing a small window with a sheet and the caption.
QImage drawIllustration(const QString& caption, QSize size);
// A figure of Excel's own windows as the built course shows it where no
// honest picture can be made: the figure's number and caption, legible, over
// a quiet sketch of what the caption names (a ribbon group, a dialog, a menu).
QImage drawFigure(const QString& caption, QSize size);
// A 48 x 48 icon with an alpha channel.
QImage drawIcon(const QString& name);

}  // namespace larventa_tool
