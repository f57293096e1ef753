#include "platform/vcl/colors.h"

#include <array>

namespace vcl {

namespace {
struct SystemColor {
  int index;  // low byte of the stored value
  QRgb rgb;
};
// Only the system colours the windows use; others fall back to the button face.
constexpr std::array<SystemColor, 4> kSystemColors{{
    {0x00, qRgb(212, 208, 200)},  // clScrollBar
    {0x05, qRgb(255, 255, 255)},  // clWindow
    {0x08, qRgb(0, 0, 0)},        // clWindowText
    {0x0F, qRgb(236, 233, 216)},  // clBtnFace
}};
}  // namespace

QColor toQColor(TColor color) {
  const auto value = std::uint32_t(color);
  // System colours carry 0xFF in the high byte. Any other high byte is a
  // stored value whose colour is its low three bytes, as the platform drew it.
  if ((value >> 24) == 0xFFu) {
    for (const auto& system : kSystemColors)
      if (system.index == int(value & 0xFF)) return QColor::fromRgb(system.rgb);
    return QColor::fromRgb(kSystemColors.back().rgb);
  }
  return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

}  // namespace vcl
