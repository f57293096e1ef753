#pragma once
// Where an open cue player sends its sound. The real output is a Qt audio sink
// on the default audio device; tests put a recording fake in its place.
#include "platform/sound/wave.h"

#include <QString>
#include <functional>
#include <memory>

namespace sound {

// One sound held ready on a device, from a player's Open to its Close.
class CueOutput {
 public:
  virtual ~CueOutput() = default;  // stops the sound and releases the device
  virtual bool isPlaying() const = 0;
  // Starts the sound from its beginning; returns at once.
  virtual void playFromStart() = 0;
};

// Makes the output for an opened wave. Returns null when there is nothing to
// play on (no audio device): the player opens and stays silent. Sets `reason`
// and returns null when the device refuses this wave.
using OutputFactory = std::function<std::unique_ptr<CueOutput>(const Wave& wave, QString& reason)>;

// Replaces the Qt output (tests); an empty function restores it.
void setOutputFactory(OutputFactory factory);

// With audio off no output is ever made and no audio system is touched: files
// are still checked on Open, and plays are still reported to the observer.
// On by default.
void setAudioEnabled(bool enabled);
bool audioEnabled();

// The output for `wave` under the current settings (see OutputFactory).
std::unique_ptr<CueOutput> makeOutput(const Wave& wave, QString& reason);

}  // namespace sound
