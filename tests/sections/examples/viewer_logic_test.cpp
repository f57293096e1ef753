// The example viewer's behaviour without windows: each (event, flags) pair
// gives its steps in order, and the flags those steps leave.
#include "sections/examples/viewer_logic.h"

#include <gtest/gtest.h>

namespace {

using examples::Event;
using examples::Situation;
using enum examples::Step;

struct Case {
  const char* what;
  Event event;
  Situation now;  // sample, working, savedExists, toggleDown
  std::vector<examples::Step> steps;
  bool sampleAfter, workingAfter;
};

// The flags after the steps, as the window carries them out.
std::pair<bool, bool> flagsAfter(const Case& c) {
  bool sample = c.now.sample, working = c.now.working;
  for (examples::Step step : c.steps) {
    if (step == SampleOn) sample = true;
    if (step == SampleOff) sample = false;
    if (step == WorkingOn) working = true;
    if (step == WorkingOff) working = false;
  }
  return {sample, working};
}

TEST(ViewerLogic, EveryEventInEveryContainerState) {
  const Situation empty{}, pupils{false, true}, sample{true, false};
  const Situation pupilsHidden{false, true, false, true}, emptyWithSaved{false, false, true};
  const Case cases[] = {
      {"first show of an example", Event::Show, empty, {Restack, ShowTexts, LoadArticle, FocusText}, false, false},
      {"show with a working workbook", Event::Show, pupils,
       {Restack, ShowTexts, LoadArticle, EnableContainer, WorkCaption, LoadWorking, EnableSaveButton, FocusContainer},
       false, true},
      {"hide with the pupil's workbook stores it", Event::Hide, pupils,
       {ClosePictures, FocusPanel1, ReleaseToggle, DisableSaveButton, SampleOff, SaveWorking, DisableContainer,
        DestroyObject},
       false, true},
      {"hide with the sample stores nothing", Event::Hide, sample,
       {ClosePictures, FocusPanel1, ReleaseToggle, DisableSaveButton, SampleOff, DisableContainer, DestroyObject},
       false, false},
      {"create from the sample", Event::Create, sample,
       {ReleaseToggle, DestroyObject, SampleOff, WorkingOn, EnableContainer, WorkCaption, LoadBlank, FocusContainer,
        EnableSaveButton},
       false, true},
      {"open a saved file", Event::Open, emptyWithSaved,
       {DestroyObject, EnableContainer, WorkCaption, LoadSaved, WorkingOn, SampleOff, FocusContainer, EnableSaveButton,
        ReleaseToggle},
       false, true},
      {"open without a saved file, sample shown", Event::Open, sample, {ShowNotSaved, FocusContainer, ReleaseToggle},
       true, false},
      {"open without a saved file, nothing shown", Event::Open, empty, {ShowNotSaved, ReleaseToggle}, false, false},
      {"save", Event::Save, pupils, {SaveSaved, ReleaseToggle, FocusContainer, ReportSave}, false, true},
      {"the finished example", Event::Sample, pupils,
       {ReleaseToggle, SampleOn, DestroyObject, EnableContainer, SampleCaption, LoadSample, WorkingOff, FocusContainer,
        DisableSaveButton},
       true, false},
      {"toggle down with a workbook", Event::Toggle, pupilsHidden, {ToggleShowCaption, FocusText}, false, true},
      {"toggle up with a workbook", Event::Toggle, pupils, {ToggleHideCaption, FocusContainer}, false, true},
      {"toggle with nothing shown springs back", Event::Toggle, {false, false, false, true}, {PushToggleUp}, false,
       false},
      {"sheet activated while hidden", Event::SheetActivated, pupilsHidden, {ReleaseToggle}, false, true},
      {"sheet activated with the sample", Event::SheetActivated, sample, {ReleaseToggle}, true, false},
      {"sheet activated, shown", Event::SheetActivated, pupils, {}, false, true},
      {"text clicked while the sheet shows", Event::TextClicked, pupils, {FocusContainer}, false, true},
      {"text clicked while the sheet is hidden", Event::TextClicked, pupilsHidden, {FocusText}, false, true},
      {"text clicked, nothing shown", Event::TextClicked, empty, {FocusText}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(examples::plan(c.event, c.now), c.steps);
    const auto [sampleAfter, workingAfter] = flagsAfter(c);
    EXPECT_EQ(sampleAfter, c.sampleAfter);
    EXPECT_EQ(workingAfter, c.workingAfter);
    // Outside a failed load the container shows at most one of the two.
    EXPECT_FALSE(sampleAfter && workingAfter);
  }
}

}  // namespace
