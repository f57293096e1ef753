#pragma once
// The controls the windows are built from. Each is a Qt widget with the
// platform's property names; its Qt objectName is the design's control name.
#include "platform/vcl/colors.h"

#include <QAbstractButton>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTextEdit>
#include <functional>

namespace vcl {

// What every control shares: a click handler run inside the guard, a hint and
// the property reads the driver uses.
class TControl {
 public:
  virtual ~TControl() = default;
  std::function<void()> OnClick;
  QString Hint;
  // Runs the click handler (a speed button flips first).
  virtual void Click();
  virtual QString Caption() const { return {}; }
  virtual TColor Color() const { return clBtnFace; }
  // The font as designed: its colour, and its height in the design's units
  // (negative: character height in pixels; 0: the parent's font).
  TColor FontColor = clBlack;
  int FontHeight = 0;
};

enum class TBevel { bvNone, bvLowered, bvRaised };
enum class TAlignment { taLeftJustify, taCenter };

class TPanel : public QFrame, public TControl {
  Q_OBJECT
 public:
  explicit TPanel(QWidget* parent);
  QString Caption() const override { return caption_; }
  void SetCaption(const QString& caption);
  TColor Color() const override { return color_; }
  void SetColor(TColor color);
  TBevel BevelInner = TBevel::bvNone;
  TBevel BevelOuter = TBevel::bvNone;
  TAlignment Alignment = TAlignment::taCenter;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString caption_;
  TColor color_ = clBtnFace;
};

class TLabel : public QLabel, public TControl {
  Q_OBJECT
 public:
  explicit TLabel(QWidget* parent);
  QString Caption() const override { return text(); }
  void SetCaption(const QString& caption);
  void SetFontColor(TColor color);
  // A label has no background of its own: its colour is its text's.
  TColor Color() const override { return FontColor; }
  bool AutoSize = true;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

class TImage : public QWidget, public TControl {
  Q_OBJECT
 public:
  explicit TImage(QWidget* parent);
  // Loads a .bmp or .ico content file; the previous picture stays on failure.
  // A damaged, truncated or oversized picture fails as not valid.
  void LoadFromFile(const QString& path);
  // A picture built into the design.
  void SetPicture(const QImage& image);
  // The content path last loaded, as the caller wrote it.
  QString Picture() const { return path_; }
  bool hasPicture() const { return !image_.isNull(); }
  // The picture as drawn: a transparent image's transparent colour is
  // already cleared when it is loaded.
  const QImage& image() const { return image_; }
  bool Proportional = false;
  bool Center = false;
  bool Transparent = false;
  bool Stretch = false;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void setImage(QImage image);

  QImage image_;
  QString path_;
  QPixmap drawn_;  // image_ at the size it was last drawn, made once per size
};

class TSpeedButton : public QAbstractButton, public TControl {
  Q_OBJECT
 public:
  explicit TSpeedButton(QWidget* parent);
  void Click() override;
  QString Caption() const override { return text(); }
  void SetCaption(const QString& caption) { setText(caption); update(); }
  bool Down() const { return down_; }
  void SetDown(bool down) { down_ = down; update(); }
  int GroupIndex = 0;
  bool AllowAllUp = false;
  bool Flat = false;
  QImage Glyph;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool down_ = false;
};

class TButton : public QPushButton, public TControl {
  Q_OBJECT
 public:
  explicit TButton(QWidget* parent);
  QString Caption() const override { return text(); }
  void SetCaption(const QString& caption) { setText(caption); }
};

// A push button with a picture glyph.
class TBitBtn : public TButton {
  Q_OBJECT
 public:
  explicit TBitBtn(QWidget* parent) : TButton(parent) {}
  void SetGlyph(const QImage& glyph);
  void SetFontColor(TColor color);
};

class TGroupBox : public QGroupBox, public TControl {
  Q_OBJECT
 public:
  explicit TGroupBox(QWidget* parent);
  QString Caption() const override { return title(); }
};

// A read-only rich-text area.
class TRichEdit : public QTextEdit, public TControl {
  Q_OBJECT
 public:
  explicit TRichEdit(QWidget* parent);
  // Lines.LoadFromFile: replaces the whole text with the document in the file;
  // on failure the previous text stays.
  void LoadFromFile(const QString& path);
  QString Text() const;
  void SetText(const QString& text) { setPlainText(text); }
  TColor Color() const override { return color_; }
  void SetColor(TColor color);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TColor color_ = clWindow;
};

// Loads a picture from built-in resources (":/glyphs/NAME.svg" or ".png").
QImage builtinPicture(const QString& name, QSize size);

}  // namespace vcl
