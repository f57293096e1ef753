#include "platform/vcl/controls.h"

#include <QHash>

#include "platform/vcl/application.h"
#include "platform/vcl/errors.h"
#include "platform/vcl/file_access.h"
#include "platform/vcl/rich_text_load.h"
#include "platform/picture/picture.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>

namespace vcl {

void TControl::Click() {
  if (OnClick) app().guard(OnClick);
}

namespace {
void clickIfInside(QWidget* widget, QMouseEvent* event, TControl* control) {
  if (event->button() == Qt::LeftButton && widget->rect().contains(event->position().toPoint()))
    control->Click();
}

void drawBevel(QPainter& p, QRect r, TBevel bevel) {
  if (bevel == TBevel::bvNone) return;
  const QColor light(255, 255, 255), dark(128, 128, 128);
  const QColor& topLeft = bevel == TBevel::bvLowered ? dark : light;
  const QColor& bottomRight = bevel == TBevel::bvLowered ? light : dark;
  p.setPen(topLeft);
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(bottomRight);
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
}
}  // namespace

// --- TPanel ---------------------------------------------------------------

TPanel::TPanel(QWidget* parent) : QFrame(parent) {}

void TPanel::SetCaption(const QString& caption) {
  caption_ = caption;
  update();
}

void TPanel::SetColor(TColor color) {
  color_ = color;
  update();
}

void TPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QRect r = rect();
  p.fillRect(r, toQColor(color_));
  r.adjust(0, 0, -1, -1);
  drawBevel(p, r, BevelOuter);
  if (BevelOuter != TBevel::bvNone) r.adjust(1, 1, -1, -1);
  drawBevel(p, r, BevelInner);
  if (caption_.isEmpty()) return;
  p.setPen(toQColor(FontColor));
  p.setFont(font());
  const QRect text = rect().adjusted(4, 0, -2, 0);
  const int align = (Alignment == TAlignment::taCenter ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
  p.drawText(text, align | Qt::TextSingleLine, caption_);
}

void TPanel::mouseReleaseEvent(QMouseEvent* event) { clickIfInside(this, event, this); }

// --- TLabel ---------------------------------------------------------------

TLabel::TLabel(QWidget* parent) : QLabel(parent) { setAttribute(Qt::WA_TranslucentBackground); }

void TLabel::SetCaption(const QString& caption) {
  setText(caption);
  if (AutoSize && !wordWrap()) adjustSize();
}

void TLabel::SetFontColor(TColor color) {
  FontColor = color;
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, toQColor(color));
  setPalette(pal);
}

void TLabel::mouseReleaseEvent(QMouseEvent* event) { clickIfInside(this, event, this); }

// --- TImage ---------------------------------------------------------------

TImage::TImage(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TranslucentBackground); }

void TImage::LoadFromFile(const QString& path) {
  const QString suffix = QFileInfo(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'))).suffix();
  const QString ext = suffix.toLower();
  const bool bitmap = ext == QLatin1String("bmp");
  if (!bitmap && ext != QLatin1String("ico"))
    throw EError(QStringLiteral("Unknown picture file extension (.%1)").arg(suffix));
  // The largest picture the budget allows, as an uncompressed bitmap.
  constexpr qint64 kMaxFileBytes = picture::kMaxPixels * 4 + (1 << 16);
  const QByteArray bytes = readFile(path, kMaxFileBytes);
  std::optional<QImage> image = picture::decode(bytes, bitmap ? picture::Format::Bmp : picture::Format::Ico);
  if (!image)
    throw EError(bitmap ? QStringLiteral("Bitmap image is not valid") : QStringLiteral("Icon image is not valid"));
  setImage(std::move(*image));
  path_ = path;
}

void TImage::SetPicture(const QImage& image) {
  setImage(image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32));
  path_.clear();
}

void TImage::setImage(QImage image) {
  // A bitmap's transparent colour is the colour of its bottom-left pixel;
  // it is cleared once here, not at every paint.
  if (Transparent && !image.hasAlphaChannel() && !image.isNull()) {
    const QRgb key = image.pixel(0, image.height() - 1) | 0xFF000000;
    // RGB32 is ARGB32 with every alpha 255: the same pixels, read anew.
    if (image.format() == QImage::Format_RGB32) image.reinterpretAsFormat(QImage::Format_ARGB32);
    else image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x)
        if (line[x] == key) line[x] = 0;
    }
  }
  image_ = std::move(image);
  drawn_ = QPixmap();
  update();
}

void TImage::paintEvent(QPaintEvent*) {
  if (image_.isNull()) return;
  QSize size = image_.size();
  if (Stretch) size = this->size();
  else if (Proportional && (size.width() > width() || size.height() > height()))
    size = size.scaled(this->size(), Qt::KeepAspectRatio);
  if (size.isEmpty()) return;
  if (drawn_.size() != size)
    drawn_ = QPixmap::fromImage(size == image_.size() ? image_
                                                      : image_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  QPoint at(0, 0);
  if (Center) at = QPoint((width() - size.width()) / 2, (height() - size.height()) / 2);
  QPainter p(this);
  p.drawPixmap(at, drawn_);
}

void TImage::mouseReleaseEvent(QMouseEvent* event) { clickIfInside(this, event, this); }

// --- buttons --------------------------------------------------------------

TSpeedButton::TSpeedButton(QWidget* parent) : QAbstractButton(parent) {
  connect(this, &QAbstractButton::clicked, this, [this] { Click(); });
}

void TSpeedButton::Click() {
  if (GroupIndex != 0) SetDown(AllowAllUp ? !down_ : true);
  TControl::Click();
}

void TSpeedButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QRect r = rect().adjusted(0, 0, -1, -1);
  if (down_ || isDown()) {
    p.fillRect(rect(), QColor(224, 224, 224));
    drawBevel(p, r, TBevel::bvLowered);
  } else if (!Flat || underMouse()) {
    drawBevel(p, r, TBevel::bvRaised);
  }
  const int glyphWidth = Glyph.isNull() ? 0 : Glyph.width() + 4;
  QRect textRect = rect().adjusted(2, 0, -2 - glyphWidth, 0);
  p.setFont(font());
  p.setPen(isEnabled() ? toQColor(FontColor) : QColor(128, 128, 128));
  p.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, text());
  if (!Glyph.isNull()) {
    const int textWidth = p.fontMetrics().horizontalAdvance(text());
    const int x = std::min(width() - Glyph.width() - 2, textRect.center().x() + textWidth / 2 + 4);
    p.drawImage(QPoint(x, (height() - Glyph.height()) / 2), Glyph);
  }
}

TButton::TButton(QWidget* parent) : QPushButton(parent) {
  connect(this, &QPushButton::clicked, this, [this] { Click(); });
}

void TBitBtn::SetGlyph(const QImage& glyph) {
  setIcon(QIcon(QPixmap::fromImage(glyph)));
  setIconSize(glyph.size());
}

void TBitBtn::SetFontColor(TColor color) {
  FontColor = color;
  QPalette pal = palette();
  pal.setColor(QPalette::ButtonText, toQColor(color));
  setPalette(pal);
}

TGroupBox::TGroupBox(QWidget* parent) : QGroupBox(parent) {}

// --- TRichEdit ------------------------------------------------------------

TRichEdit::TRichEdit(QWidget* parent) : QTextEdit(parent) {
  setReadOnly(true);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setFocusPolicy(Qt::StrongFocus);
}

void TRichEdit::LoadFromFile(const QString& path) {
  const QByteArray bytes = readFile(path, kMaxRichTextBytes);
  auto* document = new QTextDocument(this);
  document->setDefaultFont(font());
  if (!loadRichText(bytes, *document)) {
    delete document;
    throw EError(QStringLiteral("Failed to Load Stream"));
  }
  // Documents this control loaded are its children; the first one belongs to Qt.
  QPointer<QTextDocument> old = this->document();
  setDocument(document);
  if (old && old->parent() == this) delete old;
  verticalScrollBar()->setValue(0);
}

QString TRichEdit::Text() const { return document()->toPlainText(); }

void TRichEdit::SetColor(TColor color) {
  color_ = color;
  QPalette pal = palette();
  pal.setColor(QPalette::Base, toQColor(color));
  setPalette(pal);
}

void TRichEdit::mouseReleaseEvent(QMouseEvent* event) {
  QTextEdit::mouseReleaseEvent(event);
  clickIfInside(viewport(), event, this);
}

QImage builtinPicture(const QString& name, QSize size) {
  // Eleven windows draw the same menu glyphs: render each size of each once.
  static QHash<QString, QImage> cache;
  const QString key = QStringLiteral("%1@%2x%3").arg(name).arg(size.width()).arg(size.height());
  if (auto found = cache.constFind(key); found != cache.constEnd()) return *found;
  QImage image(QStringLiteral(":/glyphs/%1.svg").arg(name));
  if (image.isNull()) image.load(QStringLiteral(":/glyphs/%1.png").arg(name));
  if (image.isNull()) return {};
  if (size.isValid() && image.size() != size)
    image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  cache.insert(key, image);
  return image;
}

}  // namespace vcl
