// Wave commands: what the cue player makes of a file, and writing a demo cue.
#include "platform/sound/cue_player.h"
#include "platform/sound/wave.h"
#include "tools/larventa-tool/command.h"
#include "tools/larventa-tool/tool_wave.h"

#include <QFile>

namespace larventa_tool {
namespace {

int info(const QStringList& args) {
  if (args.size() != 1) return 2;
  QFile file(args[0]);
  if (!file.open(QIODevice::ReadOnly)) {
    err(QStringLiteral("%1: %2").arg(args[0], file.errorString()));
    return 1;
  }
  if (file.size() > sound::kMaxCueBytes) {
    out(QStringLiteral("error: larger than a cue may be (%1 bytes)").arg(sound::kMaxCueBytes));
    return 1;
  }
  const sound::WaveResult r = sound::parseWave(file.readAll());
  if (!r.ok()) {
    out(QStringLiteral("error at %1: %2").arg(r.offset).arg(sound::waveErrorText(r.error)));
    return 1;
  }
  const sound::WaveFormat& f = r.wave.format;
  out(QStringLiteral("%1 %2-bit, %3 Hz, %4 channel(s), %5 frames, %6 ms")
          .arg(f.kind == sound::SampleKind::Float ? QStringLiteral("float") : QStringLiteral("integer"))
          .arg(f.bitsPerSample)
          .arg(f.sampleRate)
          .arg(f.channels)
          .arg(r.wave.samples.size() / f.bytesPerFrame())
          .arg(r.wave.durationMs()));
  return 0;
}

int cue(const QStringList& args) {
  if (args.size() != 2) return 2;
  const QByteArray bytes = makeCueWave(args[0]);
  if (bytes.isEmpty()) {
    err(QStringLiteral("unknown cue \"%1\"; known: %2").arg(args[0], cueWaveNames().join(QStringLiteral(", "))));
    return 1;
  }
  QFile file(args[1]);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
    err(QStringLiteral("%1: %2").arg(args[1], file.errorString()));
    return 1;
  }
  return 0;
}

const Registrar regInfo{{"wave info", "wave info FILE.wav", &info}};
const Registrar regCue{{"wave cue", "wave cue ding|notify|rec FILE.wav", &cue}};

}  // namespace
}  // namespace larventa_tool
