#include "tools/larventa-tool/tool_content.h"

#include "platform/sound/wave.h"
#include "tools/larventa-tool/tool_rtf_writer.h"
#include "tools/larventa-tool/tool_wave.h"

namespace larventa_tool {

QByteArray demoContent(const app::ContentEntry& entry, QString& why) {
  switch (entry.kind) {
    case app::ContentKind::RichText:
      return demoArticle(entry.caption, entry.path, int(qHash(entry.path) % 1000));
    case app::ContentKind::Wave: {
      const QByteArray wave = makeCueWave(entry.caption.section(QLatin1Char('.'), 0, 0));
      if (wave.isEmpty()) why = QStringLiteral("no such cue");
      return wave;
    }
    default:
      why = QStringLiteral("no generator for this kind");
      return {};
  }
}

QString checkContent(const app::ContentEntry& entry, const QByteArray& bytes) {
  if (entry.kind == app::ContentKind::Wave) {
    const sound::WaveResult result = sound::parseWave(bytes);
    if (result.error != sound::WaveError::None) return sound::waveErrorText(result.error);
  }
  return {};
}

}  // namespace larventa_tool
