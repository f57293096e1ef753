#pragma once
// The lessons menu and the lesson reader.
#include "chrome/main_window.h"
#include "chrome/selection_register.h"
#include "sections/common/topic_reader.h"

#include <vector>

namespace lessons {

// Ten flags, index = lesson number - 1.
inline SelectionRegister<10> lessonRegister;

// Ten lesson buttons, each beside an inert panel naming the lesson's subjects.
class TForm12345 : public chrome::ChromeForm {
  Q_OBJECT
 public:
  TForm12345();
  // BitBtn1Click .. BitBtn10Click.
  void lessonClick(int flag);

 private:
  std::vector<vcl::ControlDesign> design_;
};

class TForm123456 : public common::TopicReader {
  Q_OBJECT
 public:
  TForm123456();
  void SpeedButton3Click() override;  // back to the lessons menu

 protected:
  std::span<const common::ReaderTopic> topics() const override;
  std::uint8_t flag(int index) const override { return lessonRegister[index]; }
  QString articlePath(const common::ReaderTopic& topic) const override;
  std::optional<viewers::Illustration> illustration(int index, int k) const override;
};

}  // namespace lessons
