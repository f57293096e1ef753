#pragma once
// Single-byte Windows code pages as 256-entry tables, for decoding RTF \'xx
// escapes and plain text quickly. The tables are built once from the system's
// converters (ICU through QStringDecoder).
#include <array>

namespace richtext::detail {

using ByteTable = std::array<char16_t, 256>;

// Private code page numbers for the two symbol fonts (charset 2). Their text
// is decoded to the Unicode characters the glyphs stand for, so it is drawn
// in the text's ordinary font, never in the symbol font itself.
inline constexpr int kSymbolCodePage = 42;
inline constexpr int kWingdingsCodePage = 0xF042;
inline bool isSymbolCodePage(int codePage) { return codePage == kSymbolCodePage || codePage == kWingdingsCodePage; }

// The code page an RTF \fcharset value implies, or 0 when the charset implies
// none and the document's \ansicpg applies.
int codePageForCharset(int charset);

// The table of a supported single-byte code page, or nullptr. A byte that the
// code page leaves undefined decodes to U+FFFD.
const ByteTable* byteTable(int codePage);

}  // namespace richtext::detail
