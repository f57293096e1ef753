#pragma once
// The control words the reader understands, one row each.
#include <string_view>

namespace richtext::detail {

enum class Kw : unsigned char {
  // Destinations.
  SkipDest, FontTable, ColorTable, Pict, ShapePict,
  // Document and text decoding.
  CodePage, AnsiCodePage, DefaultFont, UnicodeSkip, Unicode, Binary,
  // Font and colour tables.
  Font, FontCharset, Red, Green, Blue,
  // Characters and breaks.
  Par, Line, Tab, Char, Cell, Row, NestCell, NestRow,
  // Character formatting.
  Plain, Bold, Italic, Underline, UnderlineNone, Strike, FontSize, Foreground, Background,
  Super, Sub, NoSuperSub, Caps, SmallCaps, Hidden,
  // Paragraph formatting.
  Pard, Align, LeftIndent, RightIndent, FirstIndent, SpaceBefore, SpaceAfter, LineSpacing,
  LineMultiple, InTable,
  // Table rows.
  RowDefaults, CellRight, BorderTarget, BorderOther, BorderStyle,
  // Picture properties.
  PicWidth, PicHeight, PicGoalWidth, PicGoalHeight, PicScaleX, PicScaleY, PicKind,
};

struct Keyword {
  std::string_view word;
  Kw kind;
  int arg;  // the character of Char, the alignment of Align, the kind of PicKind, the code page of CodePage
};

// The row of a control word, or nullptr for a word the reader ignores.
const Keyword* findKeyword(std::string_view word);

}  // namespace richtext::detail
