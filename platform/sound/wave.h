#pragma once
// Wave sounds (RIFF/WAVE) with uncompressed samples: the reader that checks a
// cue file before it is handed to the audio device, and the writer the content
// generator and the tests use.
//
// Byte grammar (all numbers little-endian):
//   file    = "RIFF" u32:size "WAVE" chunk*
//   chunk   = id[4] u32:n body[n] pad[n & 1]
//   "fmt "  = u16:tag u16:channels u32:rate u32:byteRate u16:blockAlign u16:bits
//             [u16:extSize [u16:validBits u32:channelMask guid[16]:subFormat]]
//   "data"  = the samples, frame after frame
// Other chunks are skipped. "fmt " must come before "data".
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace sound {

// Limits of what a cue may be; anything outside is refused, not guessed at.
constexpr int kMaxChannels = 8;
constexpr int kMinSampleRate = 1000;
constexpr int kMaxSampleRate = 384000;

enum class SampleKind { Integer, Float };

struct WaveFormat {
  int channels = 1;
  int sampleRate = 22050;
  int bitsPerSample = 16;  // 8 (unsigned), 16, 32 (signed) or 32 (float)
  SampleKind kind = SampleKind::Integer;

  int bytesPerFrame() const { return channels * bitsPerSample / 8; }
};

struct Wave {
  WaveFormat format;
  QByteArray samples;  // whole frames only

  qint64 durationMs() const;
};

enum class WaveError {
  None,
  NotWave,         // no "RIFF" ... "WAVE" header
  Truncated,       // a chunk runs past the end of the file
  NoFormat,        // no "fmt " chunk before "data"
  BadFormat,       // "fmt " too short or its numbers do not agree
  NotPcm,          // compressed samples (ADPCM, MP3 in WAVE, ...)
  UnsupportedSamples,  // a sample size or channel count the player does not take
  BadSampleRate,
  NoData,          // no "data" chunk
};

struct WaveResult {
  WaveError error = WaveError::None;
  qint64 offset = 0;  // where the fault was found
  Wave wave;          // meaningful when ok()

  bool ok() const { return error == WaveError::None; }
};

// Never reads outside `bytes`; the result holds a copy of the samples.
WaveResult parseWave(QByteArrayView bytes);

// One sentence for a pupil-facing message.
QString waveErrorText(WaveError error);

// A canonical 44-byte-header file. REQUIRES: samples holds whole frames of `format`.
QByteArray encodeWave(const WaveFormat& format, QByteArrayView samples);

}  // namespace sound
