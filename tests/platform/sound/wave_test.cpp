/*
 * Tests parseWave on files made by encodeWave, some of them then edited at fixed offsets of the
 * canonical 44-byte layout. The tests cover round trips over several formats, header slips the
 * reader accepts, and faults it refuses, each with its WaveError and the byte offset at which it
 * was found. In that layout the fmt chunk starts at 12 and its body at 20, with channels at 22,
 * rate at 24, block align at 32 and bits at 34. The data chunk header is at 36, its size at 40,
 * and the samples begin at 44.
 */
#include "platform/sound/wave.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <functional>
#include <vector>

namespace sound {
namespace {

// A valid 16-bit mono file of 100 frames, written with our own writer.
QByteArray validWave() {
  // Sample bytes run from 0 to 199, so a shift or a lost byte changes what comes back.
  QByteArray samples(200, '\0');
  for (int i = 0; i < samples.size(); ++i) samples[i] = char(i);
  return encodeWave(WaveFormat{}, samples);
}

// Writes little-endian in place; at must leave room inside b.
void setU16(QByteArray& b, int at, quint16 v) { qToLittleEndian(v, b.data() + at); }
void setU32(QByteArray& b, int at, quint32 v) { qToLittleEndian(v, b.data() + at); }

// Offsets in the canonical layout.
constexpr int kFmt = 12, kFmtBody = 20, kData = 36;

TEST(WaveTest, ReadsWhatTheWriterWrites) {
  struct Row {
    const char* name;
    WaveFormat format;
    int bytes;
  };
  const std::vector<Row> rows = {
      {"16-bit mono", {1, 22050, 16, SampleKind::Integer}, 44100},
      {"8-bit mono, odd length", {1, 8000, 8, SampleKind::Integer}, 8001},
      {"32-bit stereo", {2, 44100, 32, SampleKind::Integer}, 4410 * 8},
      {"32-bit float stereo", {2, 48000, 32, SampleKind::Float}, 48000 * 8},
      {"no samples", {1, 11025, 16, SampleKind::Integer}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The 8001-byte row has an odd data length and must still come back at exactly 8001 bytes.
    QByteArray samples(row.bytes, '\x5a');
    const WaveResult r = parseWave(encodeWave(row.format, samples));
    ASSERT_TRUE(r.ok()) << int(r.error) << " at " << r.offset;
    EXPECT_EQ(r.wave.format.channels, row.format.channels);
    EXPECT_EQ(r.wave.format.sampleRate, row.format.sampleRate);
    EXPECT_EQ(r.wave.format.bitsPerSample, row.format.bitsPerSample);
    EXPECT_EQ(r.wave.format.kind, row.format.kind);
    EXPECT_EQ(r.wave.samples, samples);
  }
  // In the default format, 44100 bytes must last exactly 1000 ms: two bytes a frame at 22050 Hz.
  EXPECT_EQ(parseWave(encodeWave(WaveFormat{}, QByteArray(44100, '\0'))).wave.durationMs(), 1000);
}

TEST(WaveTest, ToleratesWhatWritersCommonlyGetWrong) {
  struct Row {
    const char* name;
    std::function<QByteArray()> make;
    int samples;
  };
  // RIFF's own size field is not relied on: whether far too large or far too small, the chunks are
  // still read.
  const std::vector<Row> rows = {
      {"RIFF size too large", [] { QByteArray b = validWave(); setU32(b, 4, 0xFFFFFFF0u); return b; }, 200},
      {"RIFF size too small", [] { QByteArray b = validWave(); setU32(b, 4, 4); return b; }, 200},
      {"odd chunk before fmt, padded",
       [] {
         QByteArray b = validWave();
         // Inserts a 12-byte LIST chunk (8 bytes of header, 3 of body and one pad byte), which the
         // reader must skip to reach fmt.
         return b.left(kFmt) + QByteArray("LIST\x03\0\0\0abc\0", 12) + b.mid(kFmt);
       },
       200},
      {"trailing junk after data", [] { return validWave() + QByteArray(7, 'x'); }, 200},
      {"partial last frame dropped",
       [] { QByteArray b = validWave(); setU32(b, 40, 199); return b; }, 198},
      {"extensible PCM",
       [] {
         QByteArray b = validWave();
         QByteArray ext(24, '\0');
         setU16(ext, 0, 22);
         setU16(ext, 2, 16);
         setU16(ext, 8, 1);
         ext.replace(10, 14, QByteArray("\0\0\0\0\x10\0\x80\0\0\xAA\0\x38\x9B\x71", 14));
         // The fmt size becomes 40 and 24 extension bytes go in after the 16-byte body, so the
         // data chunk moves 24 bytes on and must still be found.
         setU32(b, 16, 40);
         setU16(b, kFmtBody, 0xFFFE);
         return b.left(kData) + ext + b.mid(kData);
       },
       200},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const WaveResult r = parseWave(row.make());
    ASSERT_TRUE(r.ok()) << int(r.error) << " at " << r.offset;
    EXPECT_EQ(r.wave.samples.size(), row.samples);
  }
}

TEST(WaveTest, RefusesWithTheErrorAndWhereItWasFound) {
  struct Row {
    const char* name;
    std::function<QByteArray()> make;
    WaveError error;
    qint64 offset;
  };
  // Truncations are placed at the start of the chunk that runs past the end: 30 bytes cut the fmt
  // chunk at 12, and 100 bytes cut the data chunk at 36. Data moved ahead of fmt is reported at
  // 12. Rate faults are placed at kFmtBody + 4 and block align faults at kFmtBody + 12, but a bad
  // channel count or bit depth is placed at the channels field, kFmtBody + 2. A skipped chunk
  // whose size runs off the end leaves no fmt, reported at 244, the end of the file.
  const std::vector<Row> rows = {
      {"empty", [] { return QByteArray(); }, WaveError::NotWave, 0},
      {"text", [] { return QByteArray("hello, this is not a sound file"); }, WaveError::NotWave, 0},
      {"RIFF of another kind", [] { QByteArray b = validWave(); b.replace(8, 4, "AVI "); return b; },
       WaveError::NotWave, 0},
      {"header only", [] { return validWave().left(12); }, WaveError::NoFormat, 12},
      {"cut inside fmt", [] { return validWave().left(30); }, WaveError::Truncated, kFmt},
      {"cut inside data", [] { return validWave().left(100); }, WaveError::Truncated, kData},
      {"data before fmt",
       [] { QByteArray b = validWave(); return b.left(kFmt) + b.mid(kData) + b.mid(kFmt, 24); },
       WaveError::NoFormat, kFmt},
      {"no data", [] { return validWave().left(kData); }, WaveError::NoData, kData},
      {"fmt too short", [] { QByteArray b = validWave(); setU32(b, 16, 14); return b; }, WaveError::BadFormat,
       kFmtBody},
      {"ADPCM", [] { QByteArray b = validWave(); setU16(b, kFmtBody, 2); return b; }, WaveError::NotPcm, kFmtBody},
      {"24-bit", [] { QByteArray b = validWave(); setU16(b, 34, 24); setU16(b, 32, 3); return b; },
       WaveError::UnsupportedSamples, kFmtBody + 2},
      {"no channels", [] { QByteArray b = validWave(); setU16(b, 22, 0); return b; },
       WaveError::UnsupportedSamples, kFmtBody + 2},
      {"too many channels", [] { QByteArray b = validWave(); setU16(b, 22, kMaxChannels + 1); return b; },
       WaveError::UnsupportedSamples, kFmtBody + 2},
      {"rate too low", [] { QByteArray b = validWave(); setU32(b, 24, kMinSampleRate - 1); return b; },
       WaveError::BadSampleRate, kFmtBody + 4},
      {"rate too high", [] { QByteArray b = validWave(); setU32(b, 24, kMaxSampleRate + 1); return b; },
       WaveError::BadSampleRate, kFmtBody + 4},
      {"block align disagrees", [] { QByteArray b = validWave(); setU16(b, 32, 4); return b; },
       WaveError::BadFormat, kFmtBody + 12},
      {"huge skipped chunk",
       [] { QByteArray b = validWave(); b.replace(kFmt, 4, "junk"); setU32(b, 16, 0xFFFFFFFFu); return b; },
       WaveError::NoFormat, 44 + 200},
      {"extensible, not PCM",
       [] {
         QByteArray b = validWave();
         setU32(b, 16, 40);
         setU16(b, kFmtBody, 0xFFFE);
         // The error is expected at kFmtBody + 24, eight bytes into the extension that follows the
         // 16-byte body.
         return b.left(kData) + QByteArray(24, '\x01') + b.mid(kData);
       },
       WaveError::NotPcm, kFmtBody + 24},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const WaveResult r = parseWave(row.make());
    EXPECT_EQ(r.error, row.error);
    EXPECT_EQ(r.offset, row.offset);
    // Every error value must have a message text.
    EXPECT_FALSE(waveErrorText(r.error).isEmpty());
  }
}

}  // namespace
}  // namespace sound
