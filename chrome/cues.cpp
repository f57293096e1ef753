#include "chrome/cues.h"

#include "chrome/main_window.h"
#include "platform/vcl/controls.h"

#include <array>
#include <vector>

namespace chrome {

namespace {
// clang-format off
constexpr std::array<CuePlayerRow, 11> kCuePlayers{{
  {"Form1", "MediaPlayer2", "sound/ding.wav"},
  {"Form2", "MediaPlayer2", "sound/ding.wav"},
  {"Form36", "MediaPlayer1", "sound/notify.wav"},
  {"Form36", "MediaPlayer2", "sound/ding.wav"},
  {"Form36", "MediaPlayer3", "sound/rec.wav"},
  {"Form38", "MediaPlayer1", "sound/notify.wav"},
  {"Form38", "MediaPlayer2", "sound/ding.wav"},
  {"Form38", "MediaPlayer3", "sound/rec.wav"},
  {"Form1234", "MediaPlayer1", "sound/notify.wav"},
  {"Form1234", "MediaPlayer2", "sound/ding.wav"},
  {"Form12345", "MediaPlayer2", "sound/ding.wav"},
}};
// clang-format on

std::vector<const CuePlayerRow*> rowsOf(const vcl::TForm* form) {
  std::vector<const CuePlayerRow*> rows;
  for (const CuePlayerRow& row : kCuePlayers)
    if (row.window && form->objectName() == QLatin1String(row.window)) rows.push_back(&row);
  return rows;
}
}  // namespace

std::span<const CuePlayerRow> cuePlayers() { return kCuePlayers; }

sound::CuePlayer* cuePlayer(const vcl::TForm* form, const char* name) {
  return form->findChild<sound::CuePlayer*>(QString::fromUtf8(name), Qt::FindDirectChildrenOnly);
}

void wireCues(ChromeForm* form) {
  const auto rows = rowsOf(form);
  if (rows.empty()) return;
  for (const CuePlayerRow* row : rows) new sound::CuePlayer(form, QString::fromUtf8(row->player));
  // Every activation sets the files afresh and opens the players in order; a
  // failed Open ends the handler, so the players after it stay closed.
  form->Button1Click = [form, rows] {
    for (const CuePlayerRow* row : rows) cuePlayer(form, row->player)->setFileName(QString::fromUtf8(row->file));
    for (const CuePlayerRow* row : rows) cuePlayer(form, row->player)->Open();
  };
  form->Button2Click = [form, rows] {
    for (const CuePlayerRow* row : rows) cuePlayer(form, row->player)->Close();
  };
  form->OnActivate = form->Button1Click;
  form->OnDeactivate = form->Button2Click;
  if (auto* button = form->findControl<vcl::TButton>(QStringLiteral("Button1"))) button->OnClick = form->Button1Click;
  if (auto* button = form->findControl<vcl::TButton>(QStringLiteral("Button2"))) button->OnClick = form->Button2Click;
  form->PlayExitCue = [form] { cuePlayer(form, "MediaPlayer2")->Play(); };
}

}  // namespace chrome
