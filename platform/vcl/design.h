#pragma once
// Window designs as tables, one row per control, built by one builder, the way
// form files kept them.
#include "platform/vcl/controls.h"
#include "platform/vcl/form.h"

#include <span>

namespace vcl {

enum class Kind { Panel, Label, Image, SpeedButton, BitBtn, Button, GroupBox, RichEdit };

constexpr TColor kParentColor = TColor(0x7FFFFFFF);  // no colour of its own

struct FontDesign {
  const char* family = nullptr;  // nullptr: the parent's font
  int height = 0;                // pixels, negative for character height
  TColor color = clBlack;
  bool bold = false;
};

namespace design {
enum Flag : unsigned {
  Hidden = 1u << 0,
  Disabled = 1u << 1,
  Transparent = 1u << 2,
  Proportional = 1u << 3,
  Center = 1u << 4,
  InnerLowered = 1u << 5,
  InnerRaised = 1u << 6,
  OuterLowered = 1u << 7,
  OuterRaised = 1u << 8,
  AlignLeft = 1u << 9,
  Flat = 1u << 10,
  Default = 1u << 11,
  WordWrap = 1u << 12,
  ShowHint = 1u << 13,
};
}  // namespace design

struct ControlDesign {
  Kind kind;
  const char* name;
  const char* parent;  // nullptr: the form's client area
  int left, top, width, height;
  const char* caption = "";
  TColor color = kParentColor;
  FontDesign font = {};
  unsigned flags = 0;
  const char* hint = nullptr;
  const char* glyph = nullptr;  // built-in picture
};

// Creates the controls in table order (a parent row comes before its children).
void build(TForm* form, std::span<const ControlDesign> controls);

// The form's control of that name, of any kind (nullptr if none).
QWidget* findControl(const TForm* form, const QString& name);
TControl* asControl(QObject* object);

}  // namespace vcl
