#pragma once
// Sound cues: the windows that have them hold invisible cue players, open them
// when the window becomes the active window and close them when it stops being
// active. One row per player, in player order.
#include "platform/sound/cue_player.h"
#include "platform/vcl/form.h"

#include <span>

namespace chrome {

class ChromeForm;

struct CuePlayerRow {
  const char* window;
  const char* player;
  const char* file;
};

std::span<const CuePlayerRow> cuePlayers();

// Creates the window's players and binds Button1Click / Button2Click to its
// activation, deactivation and hidden buttons, and the exit cue to MediaPlayer2.
void wireCues(ChromeForm* form);

sound::CuePlayer* cuePlayer(const vcl::TForm* form, const char* name);

}  // namespace chrome
