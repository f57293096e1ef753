#include "platform/richtext/rtf_keywords.h"

#include "platform/richtext/picture_store.h"

#include <array>
#include <unordered_map>

namespace richtext::detail {

namespace {

constexpr int kPng = int(PictureSource::Kind::Png);
constexpr int kJpeg = int(PictureSource::Kind::Jpeg);
constexpr int kMeta = int(PictureSource::Kind::Metafile);
constexpr int kBitmap = int(PictureSource::Kind::Bitmap);

constexpr Keyword kKeywords[] = {
    // Destinations whose text is not the document's: tables and properties
    // read elsewhere, headers and footers, notes, field codes, and the
    // metafile twin of a picture already read from \shppict.
    {"stylesheet", Kw::SkipDest, 0}, {"info", Kw::SkipDest, 0}, {"header", Kw::SkipDest, 0},
    {"headerl", Kw::SkipDest, 0}, {"headerr", Kw::SkipDest, 0}, {"headerf", Kw::SkipDest, 0},
    {"footer", Kw::SkipDest, 0}, {"footerl", Kw::SkipDest, 0}, {"footerr", Kw::SkipDest, 0},
    {"footerf", Kw::SkipDest, 0}, {"footnote", Kw::SkipDest, 0}, {"annotation", Kw::SkipDest, 0},
    {"fldinst", Kw::SkipDest, 0}, {"nonshppict", Kw::SkipDest, 0}, {"pn", Kw::SkipDest, 0},
    {"pntxta", Kw::SkipDest, 0}, {"pntxtb", Kw::SkipDest, 0}, {"pnseclvl", Kw::SkipDest, 0},
    {"objdata", Kw::SkipDest, 0}, {"objclass", Kw::SkipDest, 0}, {"objname", Kw::SkipDest, 0},
    {"template", Kw::SkipDest, 0}, {"listtable", Kw::SkipDest, 0}, {"listoverridetable", Kw::SkipDest, 0},
    {"revtbl", Kw::SkipDest, 0}, {"rsidtbl", Kw::SkipDest, 0}, {"filetbl", Kw::SkipDest, 0},
    {"pgdsctbl", Kw::SkipDest, 0}, {"ftnsep", Kw::SkipDest, 0}, {"ftnsepc", Kw::SkipDest, 0},
    {"ftncn", Kw::SkipDest, 0}, {"aftnsep", Kw::SkipDest, 0}, {"aftnsepc", Kw::SkipDest, 0},
    {"aftncn", Kw::SkipDest, 0}, {"private", Kw::SkipDest, 0}, {"xe", Kw::SkipDest, 0},
    {"tc", Kw::SkipDest, 0}, {"txe", Kw::SkipDest, 0}, {"rxe", Kw::SkipDest, 0},
    {"bkmkstart", Kw::SkipDest, 0}, {"bkmkend", Kw::SkipDest, 0}, {"picprop", Kw::SkipDest, 0},
    {"blipuid", Kw::SkipDest, 0}, {"shpinst", Kw::SkipDest, 0}, {"do", Kw::SkipDest, 0},
    {"themedata", Kw::SkipDest, 0}, {"colorschememapping", Kw::SkipDest, 0},
    {"latentstyles", Kw::SkipDest, 0}, {"datastore", Kw::SkipDest, 0}, {"xmlnsdecl", Kw::SkipDest, 0},
    {"generator", Kw::SkipDest, 0}, {"userprops", Kw::SkipDest, 0}, {"docvar", Kw::SkipDest, 0},
    {"background", Kw::SkipDest, 0}, {"ud", Kw::SkipDest, 0}, {"atnid", Kw::SkipDest, 0},
    {"atnauthor", Kw::SkipDest, 0}, {"atndate", Kw::SkipDest, 0}, {"atnref", Kw::SkipDest, 0},
    {"mmathPr", Kw::SkipDest, 0},
    {"fonttbl", Kw::FontTable, 0}, {"colortbl", Kw::ColorTable, 0}, {"pict", Kw::Pict, 0},
    {"shppict", Kw::ShapePict, 0},

    {"ansi", Kw::CodePage, 1252}, {"mac", Kw::CodePage, 10000}, {"pc", Kw::CodePage, 437},
    {"pca", Kw::CodePage, 850}, {"ansicpg", Kw::AnsiCodePage, 0}, {"deff", Kw::DefaultFont, 0},
    {"uc", Kw::UnicodeSkip, 0}, {"u", Kw::Unicode, 0}, {"bin", Kw::Binary, 0},

    {"f", Kw::Font, 0}, {"fcharset", Kw::FontCharset, 0},
    {"red", Kw::Red, 0}, {"green", Kw::Green, 0}, {"blue", Kw::Blue, 0},

    {"par", Kw::Par, 0}, {"page", Kw::Par, 0}, {"sect", Kw::Par, 0}, {"column", Kw::Par, 0},
    {"line", Kw::Line, 0}, {"tab", Kw::Tab, 0},
    {"cell", Kw::Cell, 0}, {"row", Kw::Row, 0}, {"nestcell", Kw::NestCell, 0}, {"nestrow", Kw::NestRow, 0},
    {"emdash", Kw::Char, 0x2014}, {"endash", Kw::Char, 0x2013}, {"bullet", Kw::Char, 0x2022},
    {"lquote", Kw::Char, 0x2018}, {"rquote", Kw::Char, 0x2019}, {"ldblquote", Kw::Char, 0x201C},
    {"rdblquote", Kw::Char, 0x201D}, {"emspace", Kw::Char, 0x2003}, {"enspace", Kw::Char, 0x2002},
    {"qmspace", Kw::Char, 0x2005}, {"zwj", Kw::Char, 0x200D}, {"zwnj", Kw::Char, 0x200C},
    {"ltrmark", Kw::Char, 0x200E}, {"rtlmark", Kw::Char, 0x200F},

    {"plain", Kw::Plain, 0}, {"b", Kw::Bold, 0}, {"i", Kw::Italic, 0},
    {"ul", Kw::Underline, 0}, {"uld", Kw::Underline, 0}, {"uldash", Kw::Underline, 0},
    {"uldashd", Kw::Underline, 0}, {"uldashdd", Kw::Underline, 0}, {"uldb", Kw::Underline, 0},
    {"ulhwave", Kw::Underline, 0}, {"ulldash", Kw::Underline, 0}, {"ulth", Kw::Underline, 0},
    {"ulthd", Kw::Underline, 0}, {"ulthdash", Kw::Underline, 0}, {"ulthdashd", Kw::Underline, 0},
    {"ulthdashdd", Kw::Underline, 0}, {"ulthldash", Kw::Underline, 0}, {"ululdbwave", Kw::Underline, 0},
    {"ulw", Kw::Underline, 0}, {"ulwave", Kw::Underline, 0}, {"ulnone", Kw::UnderlineNone, 0},
    {"strike", Kw::Strike, 0}, {"striked", Kw::Strike, 0}, {"fs", Kw::FontSize, 0},
    {"cf", Kw::Foreground, 0}, {"cb", Kw::Background, 0}, {"chcbpat", Kw::Background, 0},
    {"highlight", Kw::Background, 0}, {"super", Kw::Super, 0}, {"sub", Kw::Sub, 0},
    {"nosupersub", Kw::NoSuperSub, 0}, {"caps", Kw::Caps, 0}, {"scaps", Kw::SmallCaps, 0},
    {"v", Kw::Hidden, 0},

    {"pard", Kw::Pard, 0}, {"ql", Kw::Align, 0}, {"qc", Kw::Align, 1}, {"qr", Kw::Align, 2},
    {"qj", Kw::Align, 3}, {"qd", Kw::Align, 3}, {"li", Kw::LeftIndent, 0}, {"lin", Kw::LeftIndent, 0},
    {"ri", Kw::RightIndent, 0}, {"rin", Kw::RightIndent, 0}, {"fi", Kw::FirstIndent, 0},
    {"sb", Kw::SpaceBefore, 0}, {"sa", Kw::SpaceAfter, 0}, {"sl", Kw::LineSpacing, 0},
    {"slmult", Kw::LineMultiple, 0}, {"intbl", Kw::InTable, 0},

    {"trowd", Kw::RowDefaults, 0}, {"cellx", Kw::CellRight, 0},
    {"clbrdrt", Kw::BorderTarget, 0}, {"clbrdrb", Kw::BorderTarget, 0}, {"clbrdrl", Kw::BorderTarget, 0},
    {"clbrdrr", Kw::BorderTarget, 0}, {"trbrdrt", Kw::BorderTarget, 0}, {"trbrdrb", Kw::BorderTarget, 0},
    {"trbrdrl", Kw::BorderTarget, 0}, {"trbrdrr", Kw::BorderTarget, 0}, {"trbrdrh", Kw::BorderTarget, 0},
    {"trbrdrv", Kw::BorderTarget, 0}, {"brdrt", Kw::BorderOther, 0}, {"brdrb", Kw::BorderOther, 0},
    {"brdrl", Kw::BorderOther, 0}, {"brdrr", Kw::BorderOther, 0}, {"box", Kw::BorderOther, 0},
    {"brdrs", Kw::BorderStyle, 0}, {"brdrth", Kw::BorderStyle, 0}, {"brdrdb", Kw::BorderStyle, 0},
    {"brdrsh", Kw::BorderStyle, 0}, {"brdrdot", Kw::BorderStyle, 0}, {"brdrdash", Kw::BorderStyle, 0},
    {"brdrhair", Kw::BorderStyle, 0}, {"brdrtriple", Kw::BorderStyle, 0},

    {"picw", Kw::PicWidth, 0}, {"pich", Kw::PicHeight, 0}, {"picwgoal", Kw::PicGoalWidth, 0},
    {"pichgoal", Kw::PicGoalHeight, 0}, {"picscalex", Kw::PicScaleX, 0}, {"picscaley", Kw::PicScaleY, 0},
    {"pngblip", Kw::PicKind, kPng}, {"jpegblip", Kw::PicKind, kJpeg}, {"wmetafile", Kw::PicKind, kMeta},
    {"emfblip", Kw::PicKind, kMeta}, {"pmmetafile", Kw::PicKind, kMeta}, {"macpict", Kw::PicKind, kMeta},
    {"dibitmap", Kw::PicKind, kBitmap}, {"wbitmap", Kw::PicKind, kBitmap},
};

}  // namespace

const Keyword* findKeyword(std::string_view word) {
  static const auto index = [] {
    std::unordered_map<std::string_view, const Keyword*> map;
    for (const Keyword& keyword : kKeywords) map.emplace(keyword.word, &keyword);
    return map;
  }();
  const auto it = index.find(word);
  return it == index.end() ? nullptr : it->second;
}

}  // namespace richtext::detail
