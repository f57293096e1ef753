/*
 * Implements the cue player on top of the wave parser and the output factory. Open reads and
 * checks the file, Play starts the output and tells the global observer, and Close drops the
 * output.
 */
#include "platform/sound/cue_player.h"

#include "platform/vcl/errors.h"
#include "platform/vcl/file_access.h"

#include <QDir>

namespace sound {
namespace {

PlayObserver gObserver;

QString cannotPlayMessage(const QString& fullPath, const QString& reason) {
  return QStringLiteral("Cannot play file \"%1\". %2").arg(QDir::toNativeSeparators(fullPath), reason);
}

}  // namespace

void setPlayObserver(PlayObserver observer) { gObserver = std::move(observer); }

CuePlayer::CuePlayer(QObject* owner, const QString& name) : QObject(owner) { setObjectName(name); }

CuePlayer::~CuePlayer() { Close(); }

void CuePlayer::Open() {
  // Closing first means a failed Open leaves no output behind, not the previous sound.
  Close();
  const QByteArray bytes = vcl::readFile(fileName_, kMaxCueBytes);
  const WaveResult parsed = parseWave(bytes);
  if (!parsed.ok()) throw vcl::EError(cannotPlayMessage(vcl::resolvePath(fileName_), waveErrorText(parsed.error)));
  QString reason;
  std::unique_ptr<CueOutput> output = makeOutput(parsed.wave, reason);
  // A null output with an empty reason is not an error: the player opens and stays silent.
  if (!reason.isEmpty()) throw vcl::EError(cannotPlayMessage(vcl::resolvePath(fileName_), reason));
  output_ = std::move(output);
  open_ = true;
}

void CuePlayer::Play() {
  if (!open_) return;
  // A finished sound starts again from the start; one still playing plays on.
  if (output_ && !output_->isPlaying()) output_->playFromStart();
  // The observer is told even when there is no output or the sound was already playing.
  if (gObserver) gObserver(*this);
}

void CuePlayer::Close() noexcept {
  output_.reset();
  open_ = false;
}

bool CuePlayer::isPlaying() const { return output_ && output_->isPlaying(); }

QString CuePlayer::ownerName() const { return parent() ? parent()->objectName() : QString(); }

QString CuePlayer::qualifiedName() const {
  const QString owner = ownerName();
  return owner.isEmpty() ? objectName() : owner + QLatin1Char('.') + objectName();
}

}  // namespace sound
