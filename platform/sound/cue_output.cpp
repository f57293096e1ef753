/*
 * Builds the audio output for a wave: either a factory installed by tests, or a Qt audio sink on
 * the default device that pulls the samples from an in-memory buffer. makeOutput checks the
 * audio-enabled flag first and the factory second; both are file-level globals read on every call.
 * The Qt path returns null without a reason when there is no application object or no device, and
 * with a reason when the device refuses the format.
 */
#include "platform/sound/cue_output.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QMediaDevices>

namespace sound {
namespace {

bool gAudioEnabled = true;
OutputFactory gFactory;

// Float samples become Float, and integer samples go by width: 8-bit unsigned, 16-bit signed, any
// other width Int32.
QAudioFormat toQt(const WaveFormat& format) {
  QAudioFormat qt;
  qt.setChannelCount(format.channels);
  qt.setSampleRate(format.sampleRate);
  if (format.kind == SampleKind::Float) {
    qt.setSampleFormat(QAudioFormat::Float);
  } else {
    switch (format.bitsPerSample) {
      case 8: qt.setSampleFormat(QAudioFormat::UInt8); break;
      case 16: qt.setSampleFormat(QAudioFormat::Int16); break;
      default: qt.setSampleFormat(QAudioFormat::Int32); break;
    }
  }
  return qt;
}

// Pulls the samples from memory, so nothing touches the file after Open.
class QtCueOutput final : public CueOutput {
 public:
  // buffer_ is pointed at the member samples_ and opened for reading once; each play only rewinds
  // it.
  QtCueOutput(const QAudioDevice& device, const QAudioFormat& format, const QByteArray& samples)
      : samples_(samples), sink_(device, format) {
    buffer_.setBuffer(&samples_);
    buffer_.open(QIODevice::ReadOnly);
  }
  // The sink is stopped explicitly so that it no longer pulls from buffer_ while members are
  // destroyed.
  ~QtCueOutput() override { sink_.stop(); }

  bool isPlaying() const override { return sink_.state() == QAudio::ActiveState; }

  // Stop followed by seek(0) makes every play begin at the first sample rather than where the last
  // play left the buffer.
  void playFromStart() override {
    sink_.stop();
    buffer_.seek(0);
    sink_.start(&buffer_);
  }

 private:
  QByteArray samples_;
  QBuffer buffer_;
  QAudioSink sink_;  // declared last: stops before the buffer goes
};

std::unique_ptr<CueOutput> makeQtOutput(const Wave& wave, QString& reason) {
  // The audio system needs the application object for its event handling.
  if (!QCoreApplication::instance()) return nullptr;
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull()) return nullptr;
  const QAudioFormat format = toQt(wave.format);
  // The reason names the wave's own values, for example "96000 Hz, 32-bit, 2-channel".
  if (!device.isFormatSupported(format)) {
    reason = QStringLiteral("The sound device cannot play %1 Hz, %2-bit, %3-channel sound.")
                 .arg(wave.format.sampleRate)
                 .arg(wave.format.bitsPerSample)
                 .arg(wave.format.channels);
    return nullptr;
  }
  return std::make_unique<QtCueOutput>(device, format, wave.samples);
}

}  // namespace

void setOutputFactory(OutputFactory factory) { gFactory = std::move(factory); }

void setAudioEnabled(bool enabled) { gAudioEnabled = enabled; }

bool audioEnabled() { return gAudioEnabled; }

std::unique_ptr<CueOutput> makeOutput(const Wave& wave, QString& reason) {
  // Audio off takes priority over an installed factory: neither is consulted and `reason` stays
  // empty, so Open sees no error.
  if (!gAudioEnabled) return nullptr;
  return gFactory ? gFactory(wave, reason) : makeQtOutput(wave, reason);
}

}  // namespace sound
