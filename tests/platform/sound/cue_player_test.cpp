/*
 * Tests CuePlayer against a fake output. The fixture installs an output factory that counts the
 * outputs it makes and destroys and lets the test decide when a sound ends. It also installs a
 * play observer that logs each reported play as the qualified name and file name joined by a tab.
 * Each test runs with its own temporary folder as the current folder, holding sound/ding.wav, so
 * relative file names resolve there. The checks cover Open's messages and the closed state after a
 * failure, Play's restart rule, and the behaviour with audio disabled, where files are still
 * checked and plays still reported but no output is made.
 */
#include "platform/sound/cue_player.h"

#include "platform/vcl/errors.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

namespace sound {
namespace {

// Records what the player asks of its output.
struct OutputLog {
  // Equal counts show that the player released every output it was given.
  int made = 0;
  int destroyed = 0;
  int starts = 0;
  bool playing = false;  // the test decides when a sound has finished
  // Format of the last wave handed to the factory.
  WaveFormat format;
};

// Keeps no state of its own: everything goes to the shared log, which outlives the output, so the
// test can read it after the player has destroyed the output.
class FakeOutput final : public CueOutput {
 public:
  explicit FakeOutput(OutputLog& log) : log_(log) {}
  // Clearing playing here means a destroyed output never leaves the next one looking busy.
  ~FakeOutput() override {
    ++log_.destroyed;
    log_.playing = false;
  }
  bool isPlaying() const override { return log_.playing; }
  void playFromStart() override {
    ++log_.starts;
    log_.playing = true;
  }

 private:
  OutputLog& log_;
};

// A content folder of its own as the current folder, a fake output and a
// recording play observer.
class CuePlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    previous_ = QDir::currentPath();
    QDir::setCurrent(dir_.path());
    QDir().mkdir("sound");
    // 2205 * 2 bytes in the default format, at two bytes a frame and 22050 Hz, are 2205 frames,
    // which is 100 ms of sound.
    write("sound/ding.wav", encodeWave(WaveFormat{}, QByteArray(2205 * 2, '\x10')));
    setAudioEnabled(true);
    // With refusal_ set, the factory fails and hands back that reason; otherwise it counts the
    // output and notes the wave's format.
    setOutputFactory([this](const Wave& wave, QString& reason) -> std::unique_ptr<CueOutput> {
      if (!refusal_.isEmpty()) {
        reason = refusal_;
        return nullptr;
      }
      ++log_.made;
      log_.format = wave.format;
      return std::make_unique<FakeOutput>(log_);
    });
    // Name and file are joined with a tab so that one string comparison checks both.
    setPlayObserver([this](const CuePlayer& p) { played_.push_back(p.qualifiedName() + '\t' + p.fileName()); });
  }
  void TearDown() override {
    // The hooks are cleared because their lambdas capture this. Audio is switched back on and the
    // earlier current folder restored, since both are process-wide.
    setPlayObserver({});
    setOutputFactory({});
    setAudioEnabled(true);
    QDir::setCurrent(previous_);
  }

  static void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // Error messages name the absolute path with the platform's separators, and the expectations are
  // built the same way.
  QString full(const QString& path) const { return QDir::toNativeSeparators(dir_.filePath(path)); }

  QTemporaryDir dir_;
  QString previous_;
  OutputLog log_;
  QString refusal_;
  QStringList played_;
};

TEST_F(CuePlayerTest, FailedOpenGivesTheReasonAndLeavesThePlayerClosed) {
  const QByteArray wave = encodeWave(WaveFormat{}, QByteArray(400, '\x10'));
  QByteArray adpcm = wave;
  // Offset 20 is the format tag in the canonical header. 2 marks a compressed format, which the
  // expected message names.
  adpcm[20] = 2;
  write("sound/text.wav", "this is no sound");
  // The header and 156 of the 400 sample bytes remain, while the data size still says 400.
  write("sound/cut.wav", wave.left(200));
  write("sound/adpcm.wav", adpcm);
  // A folder with a .wav name, so Open meets a directory.
  QDir().mkdir("sound/folder.wav");
  struct Row {
    const char* path;
    QString message;
  };
  const std::vector<Row> rows = {
      {"sound/missing.wav", "Cannot open file \"" + full("sound/missing.wav") + "\". No such file or directory"},
      {"sound/folder.wav", "Cannot open file \"" + full("sound/folder.wav") + "\". Is a directory"},
      {"sound/text.wav",
       "Cannot play file \"" + full("sound/text.wav") + "\". The file is not a wave sound (RIFF/WAVE)."},
      {"sound/cut.wav", "Cannot play file \"" + full("sound/cut.wav") + "\". The wave sound is truncated."},
      {"sound/adpcm.wav", "Cannot play file \"" + full("sound/adpcm.wav") +
                              "\". The wave sound is compressed; only uncompressed (PCM) sound can be played."},
  };
  CuePlayer player;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    // Before each bad file, the player is opened on ding.wav, so the failed Open must also release
    // that earlier output.
    player.setFileName("sound/ding.wav");
    player.Open();
    ASSERT_TRUE(player.isOpen());
    player.setFileName(row.path);
    try {
      player.Open();
      ADD_FAILURE() << "Open did not fail";
    } catch (const vcl::EError& e) {
      EXPECT_EQ(e.message(), row.message);
    }
    EXPECT_FALSE(player.isOpen());
    // Equal counts mean that the output made for ding.wav was destroyed once the next Open failed.
    EXPECT_EQ(log_.made, log_.destroyed) << "the earlier output was not released";
  }
}

TEST_F(CuePlayerTest, RefusesFilesAboveTheSizeLimitBeforeReadingThem) {
  QFile big("sound/big.wav");
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  // resize makes the file one byte over kMaxCueBytes without writing any content.
  ASSERT_TRUE(big.resize(kMaxCueBytes + 1));
  big.close();
  CuePlayer player;
  player.setFileName("sound/big.wav");
  EXPECT_THROW(player.Open(), vcl::EError);
  EXPECT_FALSE(player.isOpen());
}

TEST_F(CuePlayerTest, DeviceRefusalIsReportedAndThePlayerStaysClosed) {
  // The factory's reason is placed after the file's path in the message.
  refusal_ = "The sound device is busy.";
  CuePlayer player;
  player.setFileName("sound/ding.wav");
  try {
    player.Open();
    ADD_FAILURE() << "Open did not fail";
  } catch (const vcl::EError& e) {
    EXPECT_EQ(e.message(), "Cannot play file \"" + full("sound/ding.wav") + "\". The sound device is busy.");
  }
  EXPECT_FALSE(player.isOpen());
}

TEST_F(CuePlayerTest, PlayOnAClosedPlayerIsSilentAndUnreported) {
  CuePlayer player;
  player.setFileName("sound/missing.wav");
  // Play before any Open, and after a failed Open, must neither throw, report a play, nor make an
  // output.
  EXPECT_NO_THROW(player.Play());
  EXPECT_THROW(player.Open(), vcl::EError);
  EXPECT_NO_THROW(player.Play());
  EXPECT_TRUE(played_.isEmpty());
  EXPECT_EQ(log_.made, 0);
}

TEST_F(CuePlayerTest, PlaysOnWhilePlayingAndFromTheStartWhenFinished) {
  QObject form;
  form.setObjectName("Form36");
  // The qualified name joins the owner's object name and the player's name with a dot.
  CuePlayer player(&form, "MediaPlayer1");
  player.setFileName("sound/ding.wav");
  player.Open();
  // The factory saw the file's own format, 22050 Hz as written in SetUp.
  EXPECT_EQ(log_.format.sampleRate, 22050);
  player.Play();
  player.Play();  // still playing: not restarted
  EXPECT_EQ(log_.starts, 1);
  EXPECT_TRUE(player.isPlaying());
  log_.playing = false;  // the sound has ended
  player.Play();
  EXPECT_EQ(log_.starts, 2);
  // Three plays are reported although only two started the sound, so every Play on an open player
  // is reported, whether or not it restarts.
  EXPECT_EQ(played_, QStringList(3, "Form36.MediaPlayer1\tsound/ding.wav"));
  player.Close();
  EXPECT_FALSE(player.isOpen());
  EXPECT_EQ(log_.destroyed, 1);
  // After Close, Play starts nothing and reports nothing.
  player.Play();
  EXPECT_EQ(log_.starts, 2);
  EXPECT_EQ(played_.size(), 3);
}

TEST_F(CuePlayerTest, WithoutAudioFilesAreCheckedAndPlaysStillReported) {
  // With audio off no output is made, yet Open still reads the file and fails on a missing one.
  setAudioEnabled(false);
  CuePlayer player(nullptr, "MediaPlayer2");
  player.setFileName("sound/notify.wav");
  EXPECT_THROW(player.Open(), vcl::EError);
  // A cue file put in place while the program runs is found at the next Open.
  write("sound/notify.wav", encodeWave(WaveFormat{}, QByteArray(100, '\0')));
  player.Open();
  EXPECT_TRUE(player.isOpen());
  player.Play();
  player.Close();
  // A second Close does nothing.
  player.Close();
  player.Play();
  player.Open();  // reopens after Close
  player.Open();  // and when already open
  player.Play();
  EXPECT_EQ(log_.made, 0);
  // Only the Plays made while open are reported; the one between Close and the next Open is not.
  EXPECT_EQ(played_, QStringList(2, "MediaPlayer2\tsound/notify.wav"));
}

TEST_F(CuePlayerTest, DestroyingAnOpenPlayerReleasesItsOutput) {
  {
    // Leaving the scope destroys the open player, which must destroy its output.
    CuePlayer player;
    player.setFileName("sound/ding.wav");
    player.Open();
    player.Play();
  }
  EXPECT_EQ(log_.destroyed, 1);
}

}  // namespace
}  // namespace sound
