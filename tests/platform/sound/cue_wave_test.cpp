// The demo cues: playable by the cue player, and each of its own character.
#include "platform/sound/wave.h"
#include "tools/larventa-tool/tool_wave.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <cmath>
#include <vector>

namespace larventa_tool {
namespace {

// Decodes the cue as signed 16-bit little-endian samples, scaled to [-1, 1) by dividing by 32768.
// The loop stops before a lone last byte.
std::vector<double> samplesOf(const QString& name) {
  const sound::WaveResult r = sound::parseWave(makeCueWave(name));
  EXPECT_TRUE(r.ok()) << int(r.error);
  std::vector<double> out;
  for (qsizetype i = 0; i + 1 < r.wave.samples.size(); i += 2)
    out.push_back(qFromLittleEndian<qint16>(r.wave.samples.constData() + i) / 32768.0);
  return out;
}

// Over [from, to) of the sound, as fractions of its length.
double rms(const std::vector<double>& s, double from, double to) {
  // Fractions become sample indices by truncation: 0.75 and 0.95 of 4410 samples give 3307 and
  // 4189.
  const size_t a = size_t(from * s.size()), b = size_t(to * s.size());
  double sum = 0;
  for (size_t i = a; i < b; ++i) sum += s[i] * s[i];
  return std::sqrt(sum / double(b - a));
}
// Estimates pitch from sign changes, two per cycle, over the span's length in seconds at 22050 Hz.
// A 441 Hz tone over 2205 samples has about 88 changes: 44 cycles in 0.1 s, or 441 Hz.
double pitchHz(const std::vector<double>& s, double from, double to) {
  const size_t a = size_t(from * s.size()), b = size_t(to * s.size());
  int crossings = 0;
  for (size_t i = a + 1; i < b; ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
  return crossings / 2.0 / (double(b - a) / 22050);
}

TEST(CueWaveTest, EachCueIsAShortPlayableTone) {
  for (const QString& name : cueWaveNames()) {
    SCOPED_TRACE(name.toStdString());
    const sound::WaveResult r = sound::parseWave(makeCueWave(name));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.wave.format.channels, 1);
    EXPECT_EQ(r.wave.format.sampleRate, 22050);
    EXPECT_EQ(r.wave.format.bitsPerSample, 16);
    EXPECT_GE(r.wave.durationMs(), 150);
    EXPECT_LE(r.wave.durationMs(), 1000);
    double peak = 0;
    for (double v : samplesOf(name)) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.2) << "too quiet";
    EXPECT_LT(peak, 0.99) << "clipped";
    // The same name asked twice must give the same bytes.
    EXPECT_EQ(makeCueWave(name), makeCueWave(name)) << "not the same bytes on every run";
  }
  EXPECT_EQ(cueWaveNames(), (QStringList{"ding", "notify", "rec"}));
  // A name outside the list gives an empty result.
  EXPECT_TRUE(makeCueWave("chime").isEmpty());
}

TEST(CueWaveTest, TheCuesSoundDifferent) {
  const std::vector<double> ding = samplesOf("ding"), notify = samplesOf("notify"), rec = samplesOf("rec");
  // The ding's loudness late in the sound must be under a third of its early loudness.
  EXPECT_LT(rms(ding, 0.75, 0.95), rms(ding, 0.05, 0.25) / 3) << "the ding does not die away";
  // The notify's later pitch must be at least 20 percent above its earlier pitch.
  EXPECT_GT(pitchHz(notify, 0.65, 0.9), pitchHz(notify, 0.05, 0.3) * 1.2) << "the notify is not two rising notes";
  EXPECT_LT(pitchHz(rec, 0.1, 0.9), 400);
  EXPECT_LT(pitchHz(rec, 0.1, 0.9), pitchHz(ding, 0.05, 0.5) / 2) << "the rec beep is not low";
  // The rec beep must keep at least 0.8 of its early loudness late in the sound.
  EXPECT_GT(rms(rec, 0.6, 0.9), rms(rec, 0.1, 0.4) * 0.8) << "the rec beep is not held";
}

}  // namespace
}  // namespace larventa_tool
