/*
 * Parses RIFF/WAVE bytes into a format and a copy of the whole sample frames, and writes that
 * plain form back with a 44-byte header. parseWave walks the chunks from offset 12, hands each
 * "fmt " chunk to readFormat, and stops at the first data chunk, so later chunks are never
 * examined. Only uncompressed integer or float samples within the channel and rate limits are
 * accepted. Each failure reports a WaveError and the byte offset where it was found, and
 * waveErrorText turns the code into the sentence shown to the user.
 */
#include "platform/sound/wave.h"

#include <QtEndian>
#include <cstring>

namespace sound {
namespace {

constexpr quint16 kTagPcm = 1;
constexpr quint16 kTagFloat = 3;
constexpr quint16 kTagExtensible = 0xFFFE;
constexpr qint64 kFormatMinSize = 16;
constexpr qint64 kExtensibleMinSize = 40;  // 16 + extSize(2) + 22
// The sub-format GUID of WAVE_FORMAT_EXTENSIBLE is the plain tag followed by
// these 14 fixed bytes.
constexpr unsigned char kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

quint16 u16(const char* p) { return qFromLittleEndian<quint16>(p); }
quint32 u32(const char* p) { return qFromLittleEndian<quint32>(p); }

WaveResult fail(WaveError error, qint64 offset) {
  WaveResult result;
  result.error = error;
  result.offset = offset;
  return result;
}

// Reads the "fmt " body at `at`, `size` bytes long (already inside the file).
WaveResult readFormat(const char* base, qint64 at, qint64 size, WaveFormat& format) {
  // The fields read below lie within sixteen bytes: tag at 0, channels at 2, rate at 4, block
  // alignment at 12 and bits at 14; the byte rate at 8 is not checked.
  if (size < kFormatMinSize) return fail(WaveError::BadFormat, at);
  const char* p = base + at;
  quint16 tag = u16(p);
  const quint16 channels = u16(p + 2);
  const quint32 rate = u32(p + 4);
  const quint16 blockAlign = u16(p + 12);
  const quint16 bits = u16(p + 14);
  // In the extensible form the real tag is the first two bytes of the sub-format GUID at body
  // offset 24, taken only when the rest matches kGuidTail.
  if (tag == kTagExtensible) {
    if (size < kExtensibleMinSize) return fail(WaveError::BadFormat, at);
    const char* guid = p + 24;
    if (std::memcmp(guid + 2, kGuidTail, sizeof kGuidTail) != 0) return fail(WaveError::NotPcm, at + 24);
    tag = u16(guid);
  }
  if (tag != kTagPcm && tag != kTagFloat) return fail(WaveError::NotPcm, at);
  // PCM allows 8, 16 or 32 bits and float only 32, so 24-bit PCM is refused here as
  // UnsupportedSamples.
  const bool validBits = tag == kTagPcm ? (bits == 8 || bits == 16 || bits == 32) : bits == 32;
  if (!validBits || channels < 1 || channels > kMaxChannels) return fail(WaveError::UnsupportedSamples, at + 2);
  if (rate < quint32(kMinSampleRate) || rate > quint32(kMaxSampleRate)) return fail(WaveError::BadSampleRate, at + 4);
  // Block alignment must equal one frame: 2 channels of 16 bits need 4.
  if (blockAlign != channels * bits / 8) return fail(WaveError::BadFormat, at + 12);
  format.channels = channels;
  format.sampleRate = int(rate);
  format.bitsPerSample = bits;
  format.kind = tag == kTagFloat ? SampleKind::Float : SampleKind::Integer;
  return {};
}

}  // namespace

// Counts whole frames, times 1000 over the rate, rounded down: 88200 bytes of 16-bit stereo at
// 44100 Hz are 22050 frames, which is 500 ms.
qint64 Wave::durationMs() const {
  const qint64 frames = samples.size() / format.bytesPerFrame();
  return frames * 1000 / format.sampleRate;
}

WaveResult parseWave(QByteArrayView bytes) {
  const char* base = bytes.data();
  const qint64 size = bytes.size();
  if (size < 12 || std::memcmp(base, "RIFF", 4) != 0 || std::memcmp(base + 8, "WAVE", 4) != 0)
    return fail(WaveError::NotWave, 0);
  // Writers often leave the RIFF size wrong; the chunks themselves are trusted,
  // bounded by the real end of the bytes.
  WaveFormat format;
  bool haveFormat = false;
  qint64 at = 12;
  // The loop runs only while a whole 8-byte header fits, so a trailing fragment shorter than that
  // ends the walk.
  while (at + 8 <= size) {
    const char* id = base + at;
    const qint64 length = u32(base + at + 4);
    const qint64 body = at + 8;
    const bool isData = std::memcmp(id, "data", 4) == 0;
    if (std::memcmp(id, "fmt ", 4) == 0) {
      // A chunk claiming more bytes than remain after its header is Truncated.
      if (length > size - body) return fail(WaveError::Truncated, at);
      WaveResult r = readFormat(base, body, length, format);
      if (!r.ok()) return r;
      haveFormat = true;
    } else if (isData) {
      // A data chunk before any "fmt " chunk is refused, since the frame size is needed to trim
      // it.
      if (!haveFormat) return fail(WaveError::NoFormat, at);
      if (length > size - body) return fail(WaveError::Truncated, at);
      WaveResult result;
      result.wave.format = format;
      // Only whole frames are kept: 10 bytes of 16-bit stereo, at 4 bytes per frame, keep 8.
      const qint64 whole = length - length % format.bytesPerFrame();
      result.wave.samples = QByteArray(base + body, qsizetype(whole));
      return result;
    }
    // Chunk bodies are padded to an even length: a 5-byte chunk at 12 puts the next header at 12 +
    // 8 + 5 + 1 = 26.
    at = body + length + (length & 1);  // always moves on by at least 8
  }
  // Running off the end gives NoData if a format was seen, else NoFormat, with the offset clamped
  // to the end when the last skip went past it.
  return fail(haveFormat ? WaveError::NoData : WaveError::NoFormat, at < size ? at : size);
}

QString waveErrorText(WaveError error) {
  switch (error) {
    case WaveError::None: return QString();
    case WaveError::NotWave: return QStringLiteral("The file is not a wave sound (RIFF/WAVE).");
    case WaveError::Truncated: return QStringLiteral("The wave sound is truncated.");
    case WaveError::NoFormat: return QStringLiteral("The wave sound has no format description.");
    case WaveError::BadFormat: return QStringLiteral("The wave sound has a damaged format description.");
    case WaveError::NotPcm: return QStringLiteral("The wave sound is compressed; only uncompressed (PCM) sound can be played.");
    case WaveError::UnsupportedSamples:
      return QStringLiteral("The wave sound has a sample size or channel count that cannot be played.");
    case WaveError::BadSampleRate: return QStringLiteral("The wave sound has a sample rate that cannot be played.");
    case WaveError::NoData: return QStringLiteral("The wave sound has no sound data.");
  }
  return QStringLiteral("Unknown error code");
}

// Always writes a plain 16-byte fmt chunk, even for float samples, then the samples and one pad
// byte when their count is odd.
QByteArray encodeWave(const WaveFormat& format, QByteArrayView samples) {
  QByteArray out(44, '\0');
  char* p = out.data();
  const auto put16 = [](char* at, quint16 v) { qToLittleEndian(v, at); };
  const auto put32 = [](char* at, quint32 v) { qToLittleEndian(v, at); };
  std::memcpy(p, "RIFF", 4);
  // The RIFF size counts everything after its own 8 bytes: 36 header bytes plus the padded data,
  // so 3 sample bytes give 40.
  put32(p + 4, quint32(36 + samples.size() + (samples.size() & 1)));
  std::memcpy(p + 8, "WAVEfmt ", 8);
  put32(p + 16, 16);
  put16(p + 20, format.kind == SampleKind::Float ? kTagFloat : kTagPcm);
  put16(p + 22, quint16(format.channels));
  put32(p + 24, quint32(format.sampleRate));
  // Byte rate is the rate times the frame size: 44100 Hz 16-bit stereo gives 176400.
  put32(p + 28, quint32(format.sampleRate * format.bytesPerFrame()));
  put16(p + 32, quint16(format.bytesPerFrame()));
  put16(p + 34, quint16(format.bitsPerSample));
  std::memcpy(p + 36, "data", 4);
  // The data length is the unpadded count; the pad byte appended below lies outside it.
  put32(p + 40, quint32(samples.size()));
  out.append(samples.data(), samples.size());
  if (samples.size() & 1) out.append('\0');
  return out;
}

}  // namespace sound
