#pragma once
// An invisible cue player: a window sets its file, opens it when the window
// becomes active, plays it at the play sites and closes it when the window
// stops being active.
//
//   player.setFileName("sound/ding.wav");
//   player.Open();   // throws vcl::EError with the message for the pupil
//   player.Play();   // returns at once; silent when the player is closed
//   player.Close();  // never fails
//
// Its objectName is the control's name ("MediaPlayer2") and its QObject parent
// the window that owns it, so qualifiedName() reads "Form1.MediaPlayer2".
// Players and the settings below belong to the window thread.
#include "platform/sound/cue_output.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace sound {

// Cue files are short; a larger file is refused before it is read.
constexpr qint64 kMaxCueBytes = qint64(16) << 20;

class CuePlayer : public QObject {
  Q_OBJECT

 public:
  explicit CuePlayer(QObject* owner = nullptr, const QString& name = QString());
  ~CuePlayer() override;

  // A content path ("sound/ding.wav"); takes effect at the next Open.
  void setFileName(const QString& fileName) { fileName_ = fileName; }
  const QString& fileName() const { return fileName_; }

  // Closes first, then reads and checks the file and takes an output for it.
  // On failure throws vcl::EError ("Cannot open file ..." when the file cannot
  // be read, "Cannot play file ..." when it is not a wave sound that can be
  // played) and the player stays closed.
  void Open();

  // Open: starts the sound from its beginning unless it is still playing (a
  // sound that is playing plays on) and tells the play observer. Closed: does
  // nothing and tells no one, since nothing is played; the failed Open was
  // reported when it happened.
  void Play();

  // Stops the sound and releases the output. Never fails.
  void Close() noexcept;

  bool isOpen() const { return open_; }
  bool isPlaying() const;

  // The owner's objectName, empty without an owner.
  QString ownerName() const;
  // "OWNER.NAME", or just the name without an owner.
  QString qualifiedName() const;

 private:
  QString fileName_;
  bool open_ = false;
  std::unique_ptr<CueOutput> output_;  // null while closed, or open with no device
};

// Called by every Play on an open player, whatever the audio output does; an
// empty function removes it. The driver records "FORM.PLAYER <TAB> FILE" here.
using PlayObserver = std::function<void(const CuePlayer& player)>;
void setPlayObserver(PlayObserver observer);

}  // namespace sound
