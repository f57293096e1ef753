#pragma once
// The example viewer's behaviour as plain logic: for each event, the steps the
// window carries out in order, chosen from the viewer's flags. The window maps
// each step onto its controls and stops at the first step that fails, so the
// steps before keep their effect, flags included.
#include <cstdint>
#include <vector>

namespace examples {

enum class Step : std::uint8_t {
  Restack,            // the start window through the top layer and back
  ShowTexts,          // category, title and save-and-open line
  LoadArticle,
  ClosePictures,      // the picture window, then the second one
  FocusPanel1,
  FocusContainer,     // activates the sheet; fails on an empty container
  FocusText,
  ReleaseToggle,      // up, "СПРЯТАТЬ ЛИСТ"
  ToggleShowCaption,  // "ПОКАЗАТЬ ЛИСТ" (the button is down)
  ToggleHideCaption,  // "СПРЯТАТЬ ЛИСТ" (the button is up)
  PushToggleUp,       // back up, caption unchanged
  DestroyObject,
  SampleOn,
  SampleOff,
  WorkingOn,          // the chosen example's working flag
  WorkingOff,
  EnableContainer,
  DisableContainer,
  WorkCaption,
  SampleCaption,
  LoadBlank,
  LoadSaved,
  LoadSample,
  LoadWorking,
  SaveWorking,        // the container into the working file; a failure ends the handler
  SaveSaved,          // the container into the saved file; the outcome is kept for the report
  ReportSave,         // "Текущий ПРИМЕР сохранен на диске." or "Ошибка при сохранении ПРИМЕРА."
  ShowNotSaved,
  EnableSaveButton,
  DisableSaveButton,
};

enum class Event : std::uint8_t {
  Show,
  Hide,
  Create,          // "СОЗДАТЬ"
  Open,            // "ОТКРЫТЬ"
  Save,            // "СОХРАНИТЬ"
  Sample,          // "ВЫПОЛНЕННЫЙ ПРИМЕР"
  Toggle,          // the sheet toggle, already flipped
  SheetActivated,  // the container's OnActivate
  TextClicked,
};

// What the steps are chosen from: the sample flag, the chosen example's
// working flag, whether its saved file exists and the toggle's state.
struct Situation {
  bool sample = false;
  bool working = false;
  bool savedExists = false;
  bool toggleDown = false;
};

std::vector<Step> plan(Event event, const Situation& now);

}  // namespace examples
