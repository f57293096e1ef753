#pragma once
// The three sound cues of the demo content, synthesised: 16-bit mono PCM at
// 22050 Hz, a few hundred milliseconds each, the same bytes on every run.
//   "ding"   a bell that strikes and dies away (the exit question)
//   "notify" two rising notes (an article is chosen)
//   "rec"    a short low beep
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace larventa_tool {

// A whole .wav file; empty for a name that is not a cue.
QByteArray makeCueWave(const QString& name);

// The names makeCueWave knows, in a fixed order.
QStringList cueWaveNames();

}  // namespace larventa_tool
