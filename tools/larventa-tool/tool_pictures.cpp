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

namespace {

// The quoted names of a caption: Окно "Формат ячеек". Вкладка "Число" → {Формат ячеек, Число}.
QStringList quoted(const QString& caption) {
  QStringList names;
  const QStringList parts = caption.split(QLatin1Char('"'));
  for (qsizetype i = 1; i < parts.size(); i += 2)
    if (!parts[i].trimmed().isEmpty()) names << parts[i].trimmed();
  return names;
}

void sketchRibbon(QPainter& p, QRect area, const QStringList& names, const QFont& font) {
  const QString tab = names.value(0), group = names.value(1);
  p.fillRect(area, QColor(223, 233, 245));
  const QRect tabs(area.left(), area.top(), area.width(), 22);
  p.fillRect(tabs, QColor(191, 209, 232));
  p.setFont(font);
  const int tabWidth = std::min(120, area.width() / 3);
  const QRect active(tabs.left() + 12, tabs.top() + 3, tabWidth, 19);
  p.fillRect(active, QColor(223, 233, 245));
  p.setPen(QColor(60, 80, 110));
  p.drawText(active, Qt::AlignCenter, tab.isEmpty() ? QStringLiteral("Главная") : tab);
  const QRect box(area.left() + 12, tabs.bottom() + 10, std::min(area.width() - 24, 260), area.height() - 44);
  p.setPen(QColor(150, 170, 200));
  p.setBrush(QColor(238, 243, 250));
  p.drawRoundedRect(box, 4, 4);
  // Buttons of the group: large on the left, small in rows.
  p.setBrush(QColor(255, 255, 255));
  const int big = std::min(36, box.height() - 34);
  if (big > 10) p.drawRoundedRect(QRect(box.left() + 10, box.top() + 8, big, big), 3, 3);
  for (int r = 0; r < 3 && box.top() + 8 + r * 16 + 12 < box.bottom() - 18; ++r)
    p.drawRoundedRect(QRect(box.left() + 20 + big, box.top() + 8 + r * 16, std::max(20, box.width() - big - 34), 12), 2, 2);
  if (!group.isEmpty()) {
    p.setPen(QColor(60, 80, 110));
    p.drawText(QRect(box.left(), box.bottom() - 18, box.width(), 16), Qt::AlignCenter, group);
  }
}

void sketchDialog(QPainter& p, QRect area, const QString& title, const QFont& font) {
  const QRect window = area.adjusted(8, 4, -8, -4);
  p.setPen(QColor(130, 130, 130));
  p.setBrush(QColor(240, 240, 240));
  p.drawRect(window);
  p.fillRect(QRect(window.left() + 1, window.top() + 1, window.width() - 1, 20), QColor(200, 214, 232));
  p.setFont(font);
  p.setPen(QColor(40, 40, 40));
  p.drawText(QRect(window.left() + 8, window.top() + 1, window.width() - 16, 20), Qt::AlignVCenter, title);
  p.setPen(QColor(180, 180, 180));
  p.setBrush(Qt::white);
  int y = window.top() + 32;
  for (int i = 0; y + 16 < window.bottom() - 34 && i < 8; ++i, y += 26) {
    p.drawRect(QRect(window.left() + 14, y, std::max(30, window.width() / 3), 14));
    p.drawRect(QRect(window.left() + 28 + window.width() / 3, y, std::max(30, window.width() / 2 - 40), 14));
  }
  for (int b = 0; b < 2 && window.width() > 200; ++b) {
    const QRect button(window.right() - 90 * (2 - b), window.bottom() - 28, 80, 20);
    p.setBrush(QColor(250, 250, 250));
    p.drawRoundedRect(button, 3, 3);
    p.setPen(QColor(40, 40, 40));
    p.drawText(button, Qt::AlignCenter, b == 0 ? QStringLiteral("ОК") : QStringLiteral("Отмена"));
    p.setPen(QColor(180, 180, 180));
  }
}

void sketchMenu(QPainter& p, QRect area) {
  const QRect menu(area.left() + 16, area.top() + 4, std::min(220, area.width() - 32), area.height() - 8);
  p.setPen(QColor(150, 150, 150));
  p.setBrush(QColor(250, 250, 250));
  p.drawRect(menu);
  p.fillRect(QRect(menu.left() + 1, menu.top() + 1, 24, menu.height() - 1), QColor(233, 238, 244));
  p.setPen(QColor(190, 190, 190));
  for (int y = menu.top() + 10; y + 8 < menu.bottom(); y += 22)
    p.drawLine(menu.left() + 34, y + 6, menu.right() - 16 - (y * 7) % 50, y + 6);
}

// A plain sheet: the headers and the grid, nothing more.
void sketchSheet(QPainter& p, QRect area) {
  p.fillRect(area, Qt::white);
  p.fillRect(QRect(area.left(), area.top(), area.width(), 16), QColor(232, 236, 240));
  p.fillRect(QRect(area.left(), area.top(), 28, area.height()), QColor(232, 236, 240));
  p.setPen(QColor(210, 214, 218));
  for (int y = area.top() + 16; y < area.bottom(); y += 18) p.drawLine(area.left(), y, area.right(), y);
  for (int x = area.left() + 28; x < area.right(); x += 64) p.drawLine(x, area.top(), x, area.bottom());
  p.setPen(QColor(170, 174, 178));
  p.drawRect(area.adjusted(0, 0, -1, -1));
}

}  // namespace

QImage drawFigure(const QString& caption, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  // The bottom-left pixel is the transparent colour of a bitmap: the frame's.
  image.fill(QColor(214, 219, 214));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QRect page = image.rect().adjusted(3, 3, -4, -4);
  p.fillRect(page, QColor(252, 251, 246));
  QFont title(QStringLiteral("Liberation Sans"));
  title.setPixelSize(std::clamp(size.height() / 12, 11, 16));
  title.setBold(true);
  QFont small(QStringLiteral("Liberation Sans"));
  small.setPixelSize(11);
  // The number and caption first, wrapped, so that they are always legible.
  const QString number = caption.section(QLatin1Char('.'), 0, 0).trimmed();
  const QString text = caption.section(QLatin1Char('.'), 1).trimmed();
  p.setFont(title);
  p.setPen(QColor(39, 101, 27));
  const QRect head(page.left() + 10, page.top() + 6, page.width() - 20, title.pixelSize() + 6);
  p.drawText(head, Qt::AlignVCenter | Qt::AlignLeft, number);
  QFont body = title;
  body.setBold(false);
  p.setFont(body);
  p.setPen(QColor(50, 50, 50));
  const QRect textArea(page.left() + 10, head.bottom() + 2, page.width() - 20, page.height() / 3);
  const QRect used = p.boundingRect(textArea, Qt::TextWordWrap, text);
  p.drawText(textArea, Qt::TextWordWrap, text);
  const QRect sketch(page.left() + 6, std::min(used.bottom(), textArea.bottom()) + 10, page.width() - 12,
                     page.bottom() - std::min(used.bottom(), textArea.bottom()) - 16);
  if (sketch.height() < 40 || sketch.width() < 80) return image;
  const QStringList names = quoted(text);
  const QString lower = text.toLower();
  if (lower.startsWith(QStringLiteral("вкладка")) || lower.startsWith(QStringLiteral("группа")))
    sketchRibbon(p, sketch, names, small);
  else if (lower.startsWith(QStringLiteral("окно")))
    sketchDialog(p, sketch, names.value(0, text), small);
  else if (lower.contains(QStringLiteral("меню")))
    sketchMenu(p, sketch);
  else
    sketchSheet(p, sketch.adjusted(6, 0, -6, 0));
  return image;
}

}  // namespace larventa_tool
