// The wave reader on arbitrary bytes: never reads outside them, and what it
// accepts is whole frames of a format the cue player takes.
#include "platform/sound/wave.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const sound::WaveResult r = sound::parseWave(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
  if (r.ok()) {
    const sound::WaveFormat& f = r.wave.format;
    if (f.channels < 1 || f.channels > sound::kMaxChannels || r.wave.samples.size() > qsizetype(size) ||
        r.wave.samples.size() % f.bytesPerFrame() != 0)
      std::abort();
  } else if (r.offset < 0 || r.offset > qint64(size) || sound::waveErrorText(r.error).isEmpty()) {
    std::abort();
  }
  return 0;
}
