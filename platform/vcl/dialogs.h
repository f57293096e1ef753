#pragma once
// Every message box goes through one service. The real one shows modal Qt
// boxes; the driver and the tests install a recorder that answers from a queue.
#include <QString>
#include <deque>
#include <vector>

namespace vcl {

enum class BoxKind { Error, Info, Confirm };

// The platform's modal results.
constexpr int mrYes = 6;
constexpr int mrNo = 7;

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual void error(const QString& caption, const QString& text) = 0;
  virtual void info(const QString& caption, const QString& text) = 0;
  // A Yes/No question; returns mrYes or mrNo (a box closed without an answer is mrNo).
  virtual int confirm(const QString& caption, const QString& text) = 0;
};

// Modal Qt message boxes.
class QtDialogs : public Dialogs {
 public:
  void error(const QString& caption, const QString& text) override;
  void info(const QString& caption, const QString& text) override;
  int confirm(const QString& caption, const QString& text) override;
};

// Records every box; confirmations take the next queued answer, else No.
class RecordingDialogs : public Dialogs {
 public:
  struct Box {
    BoxKind kind;
    QString caption;
    QString text;
  };
  void error(const QString& caption, const QString& text) override;
  void info(const QString& caption, const QString& text) override;
  int confirm(const QString& caption, const QString& text) override;

  void queueAnswer(int answer) { answers_.push_back(answer); }
  std::vector<Box> take();  // the boxes since the last take
  const std::vector<Box>& boxes() const { return boxes_; }

 private:
  std::vector<Box> boxes_;
  std::deque<int> answers_;
};

}  // namespace vcl
