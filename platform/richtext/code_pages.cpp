#include "platform/richtext/code_pages.h"

#include <QStringDecoder>
#include <map>

namespace richtext::detail {

namespace {

struct CharsetRow {
  int charset;
  int codePage;
};
// The Windows charsets that RTF \fcharset names; DEFAULT_CHARSET (1) is absent
// on purpose: it means "the document's code page".
constexpr std::array<CharsetRow, 14> kCharsets{{
    {0, 1252},   {2, kSymbolCodePage}, {77, 10000}, {161, 1253}, {162, 1254},
    {163, 1258}, {177, 1255},          {178, 1256}, {186, 1257}, {204, 1251},
    {222, 874},  {238, 1250},          {254, 437},  {255, 437},
}};

struct PageRow {
  int codePage;
  const char* name;  // as the converter knows it
};
constexpr std::array<PageRow, 14> kPages{{
    {437, "IBM437"},         {850, "IBM850"},         {866, "IBM866"},         {874, "windows-874"},
    {1250, "windows-1250"}, {1251, "windows-1251"}, {1252, "windows-1252"}, {1253, "windows-1253"},
    {1254, "windows-1254"}, {1255, "windows-1255"}, {1256, "windows-1256"}, {1257, "windows-1257"},
    {1258, "windows-1258"}, {10000, "macintosh"},
}};

ByteTable latin1() {
  ByteTable t{};
  for (int b = 0; b < 256; ++b) t[b] = char16_t(b);
  return t;
}

ByteTable fromConverter(const char* name) {
  ByteTable t = latin1();
  QStringDecoder decoder(name);
  if (!decoder.isValid()) return t;
  for (int b = 0x80; b < 0x100; ++b) {
    const char byte = char(b);
    decoder.resetState();
    const QString s = decoder.decode(QByteArrayView(&byte, 1));
    t[b] = s.size() == 1 ? s.at(0).unicode() : u'\uFFFD';
  }
  return t;
}

// The Symbol font puts Greek letters at the Latin positions and mathematical
// signs, arrows and card suits in the upper half (its published encoding);
// the text takes their Unicode characters, so any font can draw them.
constexpr std::array<char16_t, 95> kSymbolLow{
    u' ', u'!', u'\u2200', u'#', u'\u2203', u'%', u'&', u'\u220B', u'(', u')', u'\u2217', u'+', u',', u'\u2212',
    u'.', u'/', u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u':', u';', u'<', u'=', u'>', u'?',
    u'\u2245', u'\u0391', u'\u0392', u'\u03A7', u'\u0394', u'\u0395', u'\u03A6', u'\u0393', u'\u0397',
    u'\u0399', u'\u03D1', u'\u039A', u'\u039B', u'\u039C', u'\u039D', u'\u039F', u'\u03A0', u'\u0398',
    u'\u03A1', u'\u03A3', u'\u03A4', u'\u03A5', u'\u03C2', u'\u03A9', u'\u039E', u'\u03A8', u'\u0396',
    u'[', u'\u2234', u']', u'\u22A5', u'_', u'\u203E', u'\u03B1', u'\u03B2', u'\u03C7', u'\u03B4',
    u'\u03B5', u'\u03C6', u'\u03B3', u'\u03B7', u'\u03B9', u'\u03D5', u'\u03BA', u'\u03BB', u'\u03BC',
    u'\u03BD', u'\u03BF', u'\u03C0', u'\u03B8', u'\u03C1', u'\u03C3', u'\u03C4', u'\u03C5', u'\u03D6',
    u'\u03C9', u'\u03BE', u'\u03C8', u'\u03B6', u'{', u'|', u'}', u'\u223C'};
constexpr std::array<char16_t, 96> kSymbolHigh{
    u'\u20AC', u'\u03D2', u'\u2032', u'\u2264', u'\u2044', u'\u221E', u'\u0192', u'\u2663', u'\u2666',
    u'\u2665', u'\u2660', u'\u2194', u'\u2190', u'\u2191', u'\u2192', u'\u2193', u'\u00B0', u'\u00B1',
    u'\u2033', u'\u2265', u'\u00D7', u'\u221D', u'\u2202', u'\u2022', u'\u00F7', u'\u2260', u'\u2261',
    u'\u2248', u'\u2026', u'\u23D0', u'\u23AF', u'\u21B5', u'\u2135', u'\u2111', u'\u211C', u'\u2118',
    u'\u2297', u'\u2295', u'\u2205', u'\u2229', u'\u222A', u'\u2283', u'\u2287', u'\u2284', u'\u2282',
    u'\u2286', u'\u2208', u'\u2209', u'\u2220', u'\u2207', u'\u00AE', u'\u00A9', u'\u2122', u'\u220F',
    u'\u221A', u'\u22C5', u'\u00AC', u'\u2227', u'\u2228', u'\u21D4', u'\u21D0', u'\u21D1', u'\u21D2',
    u'\u21D3', u'\u25CA', u'\u2329', u'\u00AE', u'\u00A9', u'\u2122', u'\u2211', u'\u239B', u'\u239C',
    u'\u239D', u'\u23A1', u'\u23A2', u'\u23A3', u'\u23A7', u'\u23A8', u'\u23A9', u'\u23AA', u'\uFFFD',
    u'\u232A', u'\u222B', u'\u2320', u'\u23AE', u'\u2321', u'\u239E', u'\u239F', u'\u23A0', u'\u23A4',
    u'\u23A5', u'\u23A6', u'\u23AB', u'\u23AC', u'\u23AD', u'\uFFFD'};

ByteTable symbolTable() {
  ByteTable t;
  t.fill(u'\uFFFD');
  for (int b = 0; b < 0x20; ++b) t[b] = char16_t(b);
  for (size_t i = 0; i < kSymbolLow.size(); ++i) t[0x20 + i] = kSymbolLow[i];
  for (size_t i = 0; i < kSymbolHigh.size(); ++i) t[0xA0 + i] = kSymbolHigh[i];
  return t;
}

// Wingdings: the codes that word processors use for list bullets, ticks,
// arrows and a few pictograms. Any other code is drawn as a plain bullet,
// since in list text it almost always is one.
struct GlyphRow {
  unsigned char byte;
  char16_t ch;
};
constexpr std::array<GlyphRow, 24> kWingdings{{
    {0x2A, u'\u2709'}, {0x3F, u'\u270D'}, {0x46, u'\u261E'}, {0x4A, u'\u263A'}, {0x4C, u'\u2639'},
    {0x6C, u'\u25CF'}, {0x6E, u'\u25A0'}, {0x6F, u'\u25A1'}, {0x70, u'\u25FC'}, {0x71, u'\u2751'},
    {0x75, u'\u25C6'}, {0x76, u'\u2756'}, {0x77, u'\u2B25'}, {0x9F, u'\u2022'}, {0xA1, u'\u25CB'},
    {0xA4, u'\u25C9'}, {0xA7, u'\u25AA'}, {0xA8, u'\u25FB'}, {0xD8, u'\u27A2'}, {0xE0, u'\u2192'},
    {0xE8, u'\u2794'}, {0xFB, u'\u2718'}, {0xFC, u'\u2714'}, {0xFE, u'\u2611'},
}};

ByteTable wingdingsTable() {
  ByteTable t;
  t.fill(u'\u2022');
  for (int b = 0; b <= 0x20; ++b) t[b] = char16_t(b);
  for (const GlyphRow& row : kWingdings) t[row.byte] = row.ch;
  return t;
}

std::map<int, ByteTable> buildTables() {
  std::map<int, ByteTable> tables;
  for (const PageRow& row : kPages) tables.emplace(row.codePage, fromConverter(row.name));
  tables.emplace(kSymbolCodePage, symbolTable());
  tables.emplace(kWingdingsCodePage, wingdingsTable());
  return tables;
}

}  // namespace

int codePageForCharset(int charset) {
  for (const CharsetRow& row : kCharsets)
    if (row.charset == charset) return row.codePage;
  return 0;
}

const ByteTable* byteTable(int codePage) {
  static const std::map<int, ByteTable> tables = buildTables();
  const auto it = tables.find(codePage);
  return it == tables.end() ? nullptr : &it->second;
}

}  // namespace richtext::detail
