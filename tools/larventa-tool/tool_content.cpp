#include "tools/larventa-tool/tool_content.h"

#include "content/embedded_workbook.h"
#include "content/workbook_stream.h"
#include "platform/sheet/book/sheet_document.h"
#include "platform/sound/wave.h"
#include "platform/vcl/errors.h"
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
    case app::ContentKind::Workbook: {
      // The blank workbook stays empty; a sample names what it stands for.
      auto book = sheet::book::Document::blank();
      if (!entry.caption.isEmpty()) book->enter(0, 0, 0, QLatin1Char('\'') + entry.caption);
      return content::makeWorkbookStreamFile(book->save());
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
  if (entry.kind == app::ContentKind::Workbook) {
    try {
      content::parseWorkbookStream(bytes);
    } catch (const vcl::EError& e) {
      return e.message();
    }
  }
  return {};
}

}  // namespace larventa_tool
