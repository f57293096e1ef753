#include "sections/examples/viewer_logic.h"

namespace examples {

std::vector<Step> plan(Event event, const Situation& now) {
  using enum Step;
  const bool shown = now.sample || now.working;
  switch (event) {
    case Event::Show:
      if (now.working)
        return {Restack, ShowTexts, LoadArticle, EnableContainer, WorkCaption, LoadWorking, EnableSaveButton,
                FocusContainer};
      return {Restack, ShowTexts, LoadArticle, FocusText};
    case Event::Hide: {
      std::vector<Step> steps{ClosePictures, FocusPanel1, ReleaseToggle, DisableSaveButton, SampleOff};
      if (now.working) steps.push_back(SaveWorking);
      steps.insert(steps.end(), {DisableContainer, DestroyObject});
      return steps;
    }
    case Event::Create:
      return {ReleaseToggle, DestroyObject, SampleOff,      WorkingOn,       EnableContainer,
              WorkCaption,   LoadBlank,     FocusContainer, EnableSaveButton};
    case Event::Open:
      if (now.savedExists)
        return {DestroyObject, EnableContainer, WorkCaption,      LoadSaved,    WorkingOn,
                SampleOff,     FocusContainer,  EnableSaveButton, ReleaseToggle};
      if (shown) return {ShowNotSaved, FocusContainer, ReleaseToggle};
      return {ShowNotSaved, ReleaseToggle};
    case Event::Save:
      return {SaveSaved, ReleaseToggle, FocusContainer, ReportSave};
    case Event::Sample:
      return {ReleaseToggle, SampleOn,   DestroyObject,  EnableContainer,  SampleCaption,
              LoadSample,    WorkingOff, FocusContainer, DisableSaveButton};
    case Event::Toggle:
      if (!shown) return {PushToggleUp};
      if (now.toggleDown) return {ToggleShowCaption, FocusText};
      return {ToggleHideCaption, FocusContainer};
    case Event::SheetActivated:
      if (now.sample || (now.working && now.toggleDown)) return {ReleaseToggle};
      return {};
    case Event::TextClicked:
      if (shown && !now.toggleDown) return {FocusContainer};
      return {FocusText};
  }
  return {};
}

}  // namespace examples
