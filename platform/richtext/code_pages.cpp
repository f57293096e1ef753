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

// The symbol fonts put their glyphs at Latin positions; the ones articles use
// (bullets, arrows, ticks in list text) map to their Unicode look-alikes, the
// rest stay as bytes for a symbol font to draw.
ByteTable symbolFont(std::initializer_list<std::pair<int, char16_t>> glyphs) {
  ByteTable t = latin1();
  for (const auto& [byte, ch] : glyphs) t[byte] = ch;
  return t;
}

std::map<int, ByteTable> buildTables() {
  std::map<int, ByteTable> tables;
  for (const PageRow& row : kPages) tables.emplace(row.codePage, fromConverter(row.name));
  tables.emplace(kSymbolCodePage, symbolFont({{0xB7, u'\u2022'}, {0xA8, u'\u25CF'}, {0xAE, u'\u2192'},
                                              {0xD8, u'\u00AC'}, {0xB0, u'\u00B0'}, {0xB4, u'\u00D7'}}));
  tables.emplace(kWingdingsCodePage,
                 symbolFont({{0x6C, u'\u25CF'}, {0x6E, u'\u25A0'}, {0x71, u'\u274F'}, {0x76, u'\u2756'},
                             {0xA7, u'\u25AA'}, {0xA8, u'\u25FB'}, {0xD8, u'\u27A2'}, {0xE0, u'\u2192'},
                             {0xE8, u'\u2794'}, {0xFC, u'\u2714'}, {0xFB, u'\u2718'}, {0x9F, u'\u2022'}}));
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
