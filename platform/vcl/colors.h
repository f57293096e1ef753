#pragma once
// Colours as the designs store them: a 24-bit value in blue-green-red order
// (1795367 is RGB 39, 101, 27), or a system colour with the top bit set.
// Converted to QColor only when drawing.
#include <QColor>
#include <cstdint>

namespace vcl {

using TColor = std::int32_t;

constexpr TColor rgb(int r, int g, int b) { return TColor(r | (g << 8) | (b << 16)); }

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clOlive = 0x008080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clScrollBar = TColor(0xFF000000u);
constexpr TColor clBtnFace = TColor(0xFF00000Fu);
constexpr TColor clWindowText = TColor(0xFF000008u);
constexpr TColor clWindow = TColor(0xFF000005u);

// The platform's system colours as the course's era showed them.
QColor toQColor(TColor color);

}  // namespace vcl
