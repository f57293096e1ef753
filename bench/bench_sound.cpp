// What a window activation costs in cue players (three files read, checked and
// opened, then closed, as the environment articles window does), the wave
// reader alone, and one press of a launcher button up to the program started.
#include "platform/launcher/launcher.h"
#include "platform/sound/cue_player.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <array>

namespace {

// A 650 ms cue, the size of the demo "ding".
QByteArray cueBytes() { return sound::encodeWave(sound::WaveFormat{}, QByteArray(14332 * 2, '\x11')); }

void BM_ParseCue(benchmark::State& state) {
  const QByteArray bytes = cueBytes();
  for (auto _ : state) benchmark::DoNotOptimize(sound::parseWave(bytes));
  state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ParseCue);

void BM_ActivateAndDeactivateThreePlayers(benchmark::State& state) {
  QTemporaryDir dir;
  const QString previous = QDir::currentPath();
  QDir::setCurrent(dir.path());
  QDir().mkdir("sound");
  const std::array<QString, 3> files = {"sound/notify.wav", "sound/ding.wav", "sound/rec.wav"};
  for (const QString& f : files) {
    QFile out(f);
    out.open(QIODevice::WriteOnly);
    out.write(cueBytes());
  }
  sound::setAudioEnabled(false);
  std::array<sound::CuePlayer, 3> players;
  for (auto _ : state) {
    for (size_t i = 0; i < players.size(); ++i) {
      players[i].setFileName(files[i]);
      players[i].Open();
    }
    for (auto& p : players) p.Close();
  }
  QDir::setCurrent(previous);
}
BENCHMARK(BM_ActivateAndDeactivateThreePlayers)->Unit(benchmark::kMicrosecond);

void BM_LaunchProgram(benchmark::State& state) {
  launcher::setProgramOverride(QStringLiteral("/bin/true"));
  launcher::Slots table;
  for (auto _ : state) {
    if (!table.launch(1)) state.SkipWithError("launch failed");
  }
  launcher::setProgramOverride(std::nullopt);
}
BENCHMARK(BM_LaunchProgram)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
