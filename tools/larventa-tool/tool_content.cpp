#include "tools/larventa-tool/tool_content.h"

namespace larventa_tool {

QByteArray demoContent(const app::ContentEntry& entry, QString& why) {
  switch (entry.kind) {
    case app::ContentKind::RichText:
      return QStringLiteral("%1\n").arg(entry.caption).toUtf8();
    default:
      why = QStringLiteral("no generator for this kind yet");
      return {};
  }
}

QString checkContent(const app::ContentEntry&, const QByteArray&) { return {}; }

}  // namespace larventa_tool
