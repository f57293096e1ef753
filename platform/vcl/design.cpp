#include "platform/vcl/design.h"

namespace vcl {

namespace {

void applyFont(QWidget* widget, const FontDesign& design) {
  if (!design.family && !design.bold && design.height == 0) return;
  QFont font = widget->font();
  if (design.family) font.setFamily(QString::fromUtf8(design.family));
  if (design.height != 0) font.setPixelSize(std::abs(design.height));
  font.setBold(design.bold);
  widget->setFont(font);
}

TBevel inner(unsigned flags) {
  if (flags & design::InnerLowered) return TBevel::bvLowered;
  if (flags & design::InnerRaised) return TBevel::bvRaised;
  return TBevel::bvNone;
}

TBevel outer(unsigned flags) {
  if (flags & design::OuterLowered) return TBevel::bvLowered;
  if (flags & design::OuterRaised) return TBevel::bvRaised;
  return TBevel::bvNone;
}

QWidget* create(const ControlDesign& row, QWidget* parent) {
  const QString caption = QString::fromUtf8(row.caption);
  const unsigned f = row.flags;
  switch (row.kind) {
    case Kind::Panel: {
      auto* panel = new TPanel(parent);
      panel->SetCaption(caption);
      if (row.color != kParentColor) panel->SetColor(row.color);
      panel->BevelInner = inner(f);
      panel->BevelOuter = outer(f);
      panel->Alignment = (f & design::AlignLeft) ? TAlignment::taLeftJustify : TAlignment::taCenter;
      panel->FontColor = row.font.color;
      return panel;
    }
    case Kind::Label: {
      auto* label = new TLabel(parent);
      label->setWordWrap(f & design::WordWrap);
      label->AutoSize = row.width == 0;
      label->SetFontColor(row.font.color);
      label->setText(caption);
      return label;
    }
    case Kind::Image: {
      auto* image = new TImage(parent);
      image->Proportional = f & design::Proportional;
      image->Center = f & design::Center;
      image->Transparent = f & design::Transparent;
      if (row.glyph) image->SetPicture(builtinPicture(QString::fromUtf8(row.glyph), QSize(row.width, row.height)));
      return image;
    }
    case Kind::SpeedButton: {
      auto* button = new TSpeedButton(parent);
      button->setText(caption);
      button->Flat = f & design::Flat;
      button->FontColor = row.font.color;
      if (row.glyph) button->Glyph = builtinPicture(QString::fromUtf8(row.glyph), QSize(16, 16));
      return button;
    }
    case Kind::BitBtn: {
      auto* button = new TBitBtn(parent);
      button->setText(caption);
      button->SetFontColor(row.font.color);
      if (row.glyph) button->SetGlyph(builtinPicture(QString::fromUtf8(row.glyph), QSize(32, 32)));
      return button;
    }
    case Kind::Button: {
      auto* button = new TButton(parent);
      button->setText(caption);
      return button;
    }
    case Kind::GroupBox: {
      auto* box = new TGroupBox(parent);
      box->setTitle(caption);
      return box;
    }
    case Kind::RichEdit: {
      auto* edit = new TRichEdit(parent);
      if (row.color != kParentColor) edit->SetColor(row.color);
      edit->setPlainText(caption);
      return edit;
    }
  }
  return nullptr;
}

}  // namespace

void build(TForm* form, std::span<const ControlDesign> controls) {
  for (const ControlDesign& row : controls) {
    QWidget* parent = row.parent ? findControl(form, QString::fromUtf8(row.parent)) : form->client();
    // A misspelt parent would put the control silently into the client area.
    if (!parent) qFatal("%s: control %s names no parent %s", qPrintable(form->objectName()), row.name, row.parent);
    QWidget* widget = create(row, parent);
    widget->setObjectName(QString::fromUtf8(row.name));
    applyFont(widget, row.font);
    if (TControl* control = asControl(widget)) {
      control->FontColor = row.font.color;
      control->FontHeight = row.font.height;
    }
    if (row.kind == Kind::Label && row.width == 0) {
      widget->move(row.left, row.top);
      widget->adjustSize();
    } else {
      widget->setGeometry(row.left, row.top, row.width, row.height);
    }
    if (row.hint) {
      asControl(widget)->Hint = QString::fromUtf8(row.hint);
      if (row.flags & design::ShowHint) widget->setToolTip(QString::fromUtf8(row.hint));
    }
    if (row.flags & design::Disabled) widget->setEnabled(false);
    if (row.flags & design::Default) {
      if (auto* button = qobject_cast<TButton*>(widget)) {
        button->setDefault(true);
        form->setDefaultButton(button);
      }
    }
    widget->setVisible(!(row.flags & design::Hidden));
  }
}

QWidget* findControl(const TForm* form, const QString& name) {
  return form->findChild<QWidget*>(name);
}

TControl* asControl(QObject* object) { return dynamic_cast<TControl*>(object); }

}  // namespace vcl
