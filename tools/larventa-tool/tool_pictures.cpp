#include "tools/larventa-tool/tool_pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace larventa_tool {

namespace {
const QColor kGreen(39, 101, 27);

void drawSheet(QPainter& p, QRect area, uint seed) {
  p.fillRect(area, Qt::white);
  const int rows = std::max(2, area.height() / 18), cols = std::max(2, area.width() / 56);
  const double rh = double(area.height()) / rows, cw = double(area.width()) / cols;
  p.setPen(QColor(200, 200, 200));
  for (int r = 1; r < rows; ++r) p.drawLine(QPointF(area.left(), area.top() + r * rh), QPointF(area.right(), area.top() + r * rh));
  for (int c = 1; c < cols; ++c) p.drawLine(QPointF(area.left() + c * cw, area.top()), QPointF(area.left() + c * cw, area.bottom()));
  // A few filled cells and a small chart make each picture different.
  for (int i = 0; i < rows * cols / 4; ++i) {
    seed = seed * 1103515245u + 12345u;
    const int r = int(seed >> 8) % rows, c = int(seed >> 20) % cols;
    p.fillRect(QRectF(area.left() + c * cw + 2, area.top() + r * rh + 2, cw - 4, rh - 4),
               QColor::fromHsv(int(seed % 360), 60, 240));
  }
  p.setPen(Qt::NoPen);
  const int bars = 5;
  for (int i = 0; i < bars && area.width() > 120; ++i) {
    seed = seed * 1103515245u + 12345u;
    const int h = 10 + int(seed % std::max(11u, uint(area.height() / 3)));
    p.setBrush(QColor::fromHsv(i * 60, 160, 200));
    p.drawRect(area.right() - (bars - i) * 14 - 6, area.bottom() - h - 4, 10, h);
  }
}
}  // namespace

QImage drawIllustration(const QString& caption, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  // The bottom-left pixel is the transparent colour of a bitmap: keep it the
  // frame's colour, so transparency shows on the frame and not on the content.
  image.fill(QColor(212, 208, 200));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QRect frame = image.rect().adjusted(4, 4, -5, -5);
  p.fillRect(frame, QColor(236, 233, 216));
  const int title = std::min(22, std::max(8, frame.height() / 6));
  p.fillRect(QRect(frame.left(), frame.top(), frame.width(), title), kGreen);
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(std::max(7, title - 8));
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRect(frame.left() + 6, frame.top(), frame.width() - 12, title), Qt::AlignVCenter | Qt::AlignLeft,
             caption);
  const QRect body = frame.adjusted(6, title + 6, -6, -6);
  if (body.width() > 10 && body.height() > 10) drawSheet(p, body, qHash(caption));
  return image;
}

QImage drawIcon(const QString& name) {
  QImage image(48, 48, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath sheet;
  sheet.addRoundedRect(QRectF(4, 4, 40, 40), 6, 6);
  p.fillPath(sheet, name == QLatin1String("1") ? QColor(217, 147, 0) : kGreen);
  p.fillRect(QRect(12, 12, 24, 24), Qt::white);
  p.setPen(QColor(160, 160, 160));
  for (int i = 1; i < 3; ++i) {
    p.drawLine(12, 12 + i * 8, 36, 12 + i * 8);
    p.drawLine(12 + i * 8, 12, 12 + i * 8, 36);
  }
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(22);
  font.setBold(true);
  p.setFont(font);
  p.setPen(name == QLatin1String("1") ? kGreen : QColor(0, 100, 0));
  p.drawText(QRect(4, 4, 40, 40), Qt::AlignCenter, name == QLatin1String("1") ? QStringLiteral("?") : QStringLiteral("X"));
  return image;
}

}  // namespace larventa_tool
