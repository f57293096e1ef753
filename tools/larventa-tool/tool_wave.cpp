#include "tools/larventa-tool/tool_wave.h"

#include "platform/sound/wave.h"

#include <QtEndian>
#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace larventa_tool {
namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
constexpr double kAttackMs = 4;
constexpr double kReleaseMs = 20;

enum class Timbre {
  Sine,
  Bell,  // inharmonic partials, as a struck bell has
  Reed,  // odd harmonics: a soft square, low and buzzy
};

struct Note {
  double startMs;
  double lengthMs;
  double hz;
  double decay;  // exponential die-away per second; 0 holds the level
  double level;  // peak, 1 = full scale
  Timbre timbre;
};

struct Cue {
  const char* name;
  double lengthMs;
  std::span<const Note> notes;
};

constexpr Note kDing[] = {{0, 650, 1046.5, 6.0, 0.55, Timbre::Bell}};
constexpr Note kNotify[] = {{0, 140, 784.0, 3.0, 0.5, Timbre::Sine}, {150, 230, 1046.5, 5.0, 0.5, Timbre::Sine}};
constexpr Note kRec[] = {{0, 220, 220.0, 0.0, 0.45, Timbre::Reed}};

constexpr std::array<Cue, 3> kCues{{
    {"ding", 650, kDing},
    {"notify", 380, kNotify},
    {"rec", 220, kRec},
}};

double wave(Timbre timbre, double phase) {
  switch (timbre) {
    case Timbre::Sine: return std::sin(phase);
    case Timbre::Bell:
      return (std::sin(phase) + 0.5 * std::sin(2.0 * phase) + 0.35 * std::sin(2.76 * phase) +
              0.2 * std::sin(5.4 * phase)) / 2.05;
    case Timbre::Reed:
      return (std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5 + std::sin(7 * phase) / 7) / 1.3;
  }
  return 0;
}

// The level of a note `t` seconds after it starts: a short attack against
// clicks, the die-away, and a short release at its end.
double envelope(const Note& note, double t) {
  const double ms = t * 1000;
  const double attack = std::min(1.0, ms / kAttackMs);
  const double release = std::clamp((note.lengthMs - ms) / kReleaseMs, 0.0, 1.0);
  return note.level * attack * release * std::exp(-note.decay * t);
}

QByteArray render(const Cue& cue) {
  const int frames = int(cue.lengthMs * kRate / 1000);
  QByteArray samples(frames * 2, '\0');
  for (int i = 0; i < frames; ++i) {
    double sum = 0;
    for (const Note& note : cue.notes) {
      const double t = double(i) / kRate - note.startMs / 1000;
      if (t < 0 || t * 1000 >= note.lengthMs) continue;
      sum += envelope(note, t) * wave(note.timbre, 2 * kPi * note.hz * t);
    }
    const auto value = qint16(std::lround(std::clamp(sum, -1.0, 1.0) * 32767));
    qToLittleEndian(value, samples.data() + 2 * i);
  }
  return samples;
}

}  // namespace

QByteArray makeCueWave(const QString& name) {
  for (const Cue& cue : kCues) {
    if (name == QLatin1String(cue.name)) return sound::encodeWave(sound::WaveFormat{1, kRate, 16}, render(cue));
  }
  return {};
}

QStringList cueWaveNames() {
  QStringList names;
  for (const Cue& cue : kCues) names << QString::fromLatin1(cue.name);
  return names;
}

}  // namespace larventa_tool
