#pragma once
// The character and paragraph properties of RTF as small value types (saved
// and restored with every group), and their Qt formats.
#include <QColor>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <vector>

namespace richtext::detail {

inline constexpr int kMinHalfPoints = 2;
inline constexpr int kMaxHalfPoints = 800;     // 400 pt
inline constexpr int kMaxTwips = 31'680;       // 22 inches, the widest page RTF allows

struct Font {
  QString family;
  int codePage = 0;  // 0: the document's \ansicpg
};

struct CharStyle {
  int font = -1;                         // index in the font table, -1: the area's font
  int halfPoints = 24;                   // \fs
  int foreground = 0, background = 0;    // colour table indices, 0: automatic
  signed char vertical = 0;              // 1 superscript, -1 subscript
  bool bold = false, italic = false, underline = false, strike = false;
  bool caps = false, smallCaps = false, hidden = false;
  bool operator==(const CharStyle&) const = default;
};

struct ParaStyle {
  unsigned char align = 0;  // \ql \qc \qr \qj
  int left = 0, right = 0, first = 0, before = 0, after = 0, line = 0;  // twips
  bool lineMultiple = false;  // \slmult1: line is 240ths of single spacing
  bool inTable = false;
  bool operator==(const ParaStyle&) const = default;
};

inline int clampTwips(int twips) { return twips < -kMaxTwips ? -kMaxTwips : twips > kMaxTwips ? kMaxTwips : twips; }

QTextCharFormat charFormat(const CharStyle& style, const std::vector<Font>& fonts,
                           const std::vector<QColor>& colors);
QTextBlockFormat blockFormat(const ParaStyle& style);

// The text area's own format, for plain text.
QTextCharFormat defaultCharFormat();

}  // namespace richtext::detail
