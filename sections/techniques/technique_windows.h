#pragma once
// The two technique lists and the technique reader.
#include "chrome/main_window.h"
#include "chrome/selection_register.h"
#include "sections/common/topic_reader.h"

#include <vector>

namespace techniques {

struct ListTable;

// Eighty flags, topic index 10 x (group - 1) + (topic number - 1), and the two
// origin flags that tell which list made the choice.
inline SelectionRegister<80> techniqueRegister;
inline std::uint8_t originI = 0;
inline std::uint8_t originII = 0;

// For test fixtures: the state of a fresh start.
void resetRegisters();

// Technique list I (groups 1-4) and II (groups 5-8): four columns of topic
// panels built from the list's table, a lab-work button under each column.
class TechniqueList : public chrome::ChromeForm {
  Q_OBJECT
 public:
  explicit TechniqueList(const ListTable& table);
  void FormShow() override;
  void FormHide() override;
  // Panel11Click .. Panel50Click: one handler that differs only by the index.
  void topicClick(int index);
  // BitBtn1Click .. BitBtn4Click.
  void labWorkClick(int column);

 private:
  const ListTable& table_;
  std::vector<vcl::ControlDesign> design_;
};

class TForm5 : public TechniqueList {
  Q_OBJECT
 public:
  TForm5();
};

class TForm123 : public TechniqueList {
  Q_OBJECT
 public:
  TForm123();
};

class TForm35 : public common::TopicReader {
  Q_OBJECT
 public:
  TForm35();
  void SpeedButton3Click() override;  // back to the list that opened the reader

 protected:
  std::span<const common::ReaderTopic> topics() const override;
  std::uint8_t flag(int index) const override { return techniqueRegister[index]; }
  QString articlePath(const common::ReaderTopic& topic) const override;
  std::optional<viewers::Illustration> illustration(int index, int k) const override;
};

}  // namespace techniques
