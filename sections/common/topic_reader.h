#pragma once
// A topic reader: a caption band, a title band, a text area and up to ten
// picture buttons, filled on every show from the topic whose register flag is
// set. The technique reader and the lesson reader are its two instances; each
// supplies its topics, its register, its article rule and its illustrations.
#include "chrome/main_window.h"
#include "viewers/picture_window.h"

#include <cstdint>
#include <optional>
#include <span>

namespace common {

struct ReaderTopic {
  int index;            // the topic's flag in the register
  const char* caption;  // the caption band (Panel10)
  const char* title;    // the title band (Panel9)
  int pictures;         // picture buttons shown, 1..N; 0: no illustrations
};

// One illustration of a topic: the text after "РИСУНОК k. ", the window's
// size, and what departs from the rules (an image size of its own, another
// row's file).
struct TopicPicture {
  int index;  // the topic's flag
  int k;      // 1..N
  const char* text;
  int windowWidth;
  int windowHeight;
  int imageWidth = 0;  // 0: by the picture window's margin
  int imageHeight = 0;
  const char* file = nullptr;  // nullptr: the section's file rule
};

// The row's illustration: "РИСУНОК k. " + text, `ruleFile` unless the row names its own.
viewers::Illustration pictureOf(const TopicPicture& row, const QString& ruleFile);

struct ReaderLayout {
  std::span<const vcl::ControlDesign> design;  // the controls between the bands
  std::span<const char* const> pictureButtons;  // in picture order k = 1..N
  const char* noIllustrations;                  // label shown for a topic without pictures, or nullptr
  int launcherSlot;                             // the Excel button's application slot
};

class TopicReader : public chrome::ChromeForm {
  Q_OBJECT
 public:
  TopicReader(const char* name, const ReaderLayout& layout);

  // The show handler (also the hidden "SHOW" button): restack, the
  // no-illustrations label, then the chosen topic's title, caption, picture
  // buttons and article, and the focus into the text.
  void SpeedButton1Click();
  void FormShow() override { SpeedButton1Click(); }
  // Picture button k: the chosen topic's illustration k in the picture window.
  void pictureClick(int k);
  // The Excel button.
  void SpeedButton2Click();

 protected:
  virtual std::span<const ReaderTopic> topics() const = 0;
  virtual std::uint8_t flag(int index) const = 0;
  virtual QString articlePath(const ReaderTopic& topic) const = 0;
  virtual std::optional<viewers::Illustration> illustration(int index, int k) const = 0;

 private:
  const ReaderLayout& layout_;
};

}  // namespace common
