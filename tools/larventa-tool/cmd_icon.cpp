// larventa-tool icon render SVG SIZE OUT.png: the picture drawn at SIZE x SIZE,
// for the icon sizes of the desktop's icon theme.
#include "tools/larventa-tool/command.h"

#include <QImage>
#include <QImageReader>

namespace larventa_tool {

namespace {

int render(const QStringList& args) {
  bool ok = false;
  const int size = args.size() == 3 ? args[1].toInt(&ok) : 0;
  if (!ok || size < 8 || size > 1024) {
    err(QStringLiteral("usage: larventa-tool icon render SVG SIZE OUT.png"));
    return 2;
  }
  QImageReader reader(args[0]);
  reader.setScaledSize(QSize(size, size));
  const QImage image = reader.read();
  if (image.isNull() || !image.save(args[2], "PNG")) {
    err(QStringLiteral("%1: %2").arg(args[0], reader.errorString()));
    return 1;
  }
  return 0;
}

const Registrar kRender{{"icon render", "icon render SVG SIZE OUT.png", &render}};

}  // namespace

}  // namespace larventa_tool
