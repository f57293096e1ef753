// xl/styles.xml: number formats, fonts, fills and cell formats; the rest of
// the style sheet (borders, named styles, differential formats) rides along verbatim.
#include "platform/sheet/xlsx/xlsx_internal.h"

#include <QColor>

#include <array>

namespace sheet::xlsx {

namespace {

// Used both ways: readXf maps a horizontal attribute to HAlign by name and writeXf maps it back.
constexpr std::array<std::pair<HAlign, const char*>, 8> kHAlignNames{{
    {HAlign::General, "general"},
    {HAlign::Left, "left"},
    {HAlign::Center, "center"},
    {HAlign::Right, "right"},
    {HAlign::Fill, "fill"},
    {HAlign::Justify, "justify"},
    {HAlign::CenterContinuous, "centerContinuous"},
    {HAlign::Distributed, "distributed"},
}};

// The legacy palette behind indexed colours; 64 and 65 are the system's text
// and window colours.
constexpr std::array<QRgb, 66> kIndexedColors{
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x000000, 0xFFFFFF, 0xFF0000,
    0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080,
    0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080,
    0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99,
    0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99, 0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699,
    0x969696, 0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333, 0x000000, 0xFFFFFF};

// Built-in number formats every package may name without defining them.
constexpr std::array<std::pair<int, const char*>, 28> kBuiltinFormats{{
    {0, "General"},      {1, "0"},           {2, "0.00"},          {3, "#,##0"},
    {4, "#,##0.00"},     {9, "0%"},          {10, "0.00%"},        {11, "0.00E+00"},
    {12, "# ?/?"},       {13, "# ?\?/??"},   {14, "dd.mm.yyyy"},   {15, "d-mmm-yy"},
    {16, "d-mmm"},       {17, "mmm-yy"},     {18, "h:mm AM/PM"},   {19, "h:mm:ss AM/PM"},
    {20, "h:mm"},        {21, "h:mm:ss"},    {22, "dd.mm.yyyy h:mm"}, {37, "#,##0 ;(#,##0)"},
    {38, "#,##0 ;[Red](#,##0)"}, {39, "#,##0.00;(#,##0.00)"}, {40, "#,##0.00;[Red](#,##0.00)"},
    {45, "mm:ss"},       {46, "[h]:mm:ss"},  {47, "mmss.0"},       {48, "##0.0E+0"},
    {49, "@"},
}};

// Reads a non-negative integer attribute; an absent or empty one yields fallback and succeeds. A
// non-number or negative value records BadValue on the reader and returns false, e.g. fontId="-1"
// fails while a missing fontId gives 0.
bool readInt(XmlIn& in, QStringView name, int* value, int fallback = 0) {
  const QStringView text = in.attr(name);
  if (text.isEmpty()) {
    *value = fallback;
    return true;
  }
  bool ok = false;
  *value = text.toInt(&ok);
  if (!ok || *value < 0) in.fail(Error::Code::BadValue, QStringLiteral("%1=\"%2\" is not an index").arg(name, text));
  return ok && *value >= 0;
}

// <b/>, <i/>, <b val="0"/>
bool flag(const XmlIn& in) {
  // Absent val means on; only "0" and "false" switch the flag off.
  const QStringView v = in.attr(u"val");
  return v.isEmpty() || (v != u"0" && v != u"false");
}

// Keeps the properties the model knows and appends every other child as raw XML to otherXml, which
// writeFont emits unchanged after the modelled children. name is cleared first, so a font without
// <name> ends with an empty name and writeFont omits it.
Font readFont(XmlIn& in) {
  Font f;
  f.name.clear();
  QString other;
  const int d = in.depth();
  while (in.nextChild(d)) {
    const QStringView n = in.localName();
    if (n == u"b") f.bold = flag(in);
    else if (n == u"i") f.italic = flag(in);
    else if (n == u"strike") f.strike = flag(in);
    else if (n == u"u") f.underline = in.attr(u"val") != u"none";
    else if (n == u"sz") f.size = in.attr(u"val").toDouble();
    else if (n == u"name") f.name = in.attr(u"val").toString();
    else if (n == u"color") f.color = readColor(in);
    else other += in.rawElement();
  }
  f.otherXml = other;
  return f;
}

void writeFont(XmlOut& out, const Font& f) {
  out.start(QStringLiteral("font"));
  auto empty = [&](const char* name) {
    out.start(QLatin1String(name));
    out.end();
  };
  if (f.bold) empty("b");
  if (f.italic) empty("i");
  if (f.strike) empty("strike");
  if (f.underline) empty("u");
  // sz is always written, even for a font read without one, through formatNumber so the size
  // round-trips exactly.
  out.start(QStringLiteral("sz"));
  out.attr(QStringLiteral("val"), formatNumber(f.size));
  out.end();
  writeColor(out, QStringLiteral("color"), f.color);
  if (!f.name.isEmpty()) {
    out.start(QStringLiteral("name"));
    out.attr(QStringLiteral("val"), f.name);
    out.end();
  }
  out.raw(f.otherXml);
  out.end();
}

// Only patternFill is modelled; any other child is cut verbatim into rawXml, and a non-empty
// rawXml is what writeFill then emits in place of the pattern fields.
Fill readFill(XmlIn& in) {
  Fill fill;
  const int d = in.depth();
  while (in.nextChild(d)) {
    if (in.localName() == u"patternFill") {
      fill.pattern = in.attr(u"patternType").toString();
      // A patternFill without patternType is stored as "none", so writeFill always has a value for
      // the attribute.
      if (fill.pattern.isEmpty()) fill.pattern = QStringLiteral("none");
      const int pd = in.depth();
      while (in.nextChild(pd)) {
        if (in.localName() == u"fgColor") fill.fg = readColor(in);
        else if (in.localName() == u"bgColor") fill.bg = readColor(in);
      }
    } else {
      fill.rawXml += in.rawElement();
    }
  }
  // The cut children are wrapped in <fill> so rawXml is a complete element that writeFill can emit
  // as it stands.
  if (!fill.rawXml.isEmpty()) fill.rawXml = QStringLiteral("<fill>") + fill.rawXml + QStringLiteral("</fill>");
  return fill;
}

void writeFill(XmlOut& out, const Fill& fill) {
  if (!fill.rawXml.isEmpty()) {
    out.raw(fill.rawXml);
    return;
  }
  out.start(QStringLiteral("fill"));
  out.start(QStringLiteral("patternFill"));
  out.attr(QStringLiteral("patternType"), fill.pattern);
  writeColor(out, QStringLiteral("fgColor"), fill.fg);
  writeColor(out, QStringLiteral("bgColor"), fill.bg);
  out.end();
  out.end();
}

// The five index attributes must be non-negative integers, missing ones becoming 0, or the format
// is rejected. The apply flags are dropped because writeXf derives them; other attributes go to
// extra, alignment attributes other than horizontal to alignment, and non-alignment children to
// otherXml.
bool readXf(XmlIn& in, CellXf* xf) {
  if (!readInt(in, u"numFmtId", &xf->numFmtId) || !readInt(in, u"fontId", &xf->fontId) ||
      !readInt(in, u"fillId", &xf->fillId) || !readInt(in, u"borderId", &xf->borderId) ||
      !readInt(in, u"xfId", &xf->xfId))
    return false;
  xf->extra = in.attributesExcept({u"numFmtId", u"fontId", u"fillId", u"borderId", u"xfId", u"applyNumberFormat",
                                   u"applyFont", u"applyFill", u"applyBorder", u"applyAlignment"});
  const int d = in.depth();
  while (in.nextChild(d)) {
    if (in.localName() == u"alignment") {
      // A value that matches no table entry leaves horizontal as it was, and because horizontal is
      // excluded from alignment that value is not written back.
      const QStringView h = in.attr(u"horizontal");
      for (const auto& [value, name] : kHAlignNames)
        if (h == QLatin1String(name)) xf->horizontal = value;
      xf->alignment = in.attributesExcept({u"horizontal"});
    } else {
      xf->otherXml += in.rawElement();
    }
  }
  return !in.failed();
}

void writeXf(XmlOut& out, const CellXf& xf) {
  out.start(QStringLiteral("xf"));
  out.attr(QStringLiteral("numFmtId"), QString::number(xf.numFmtId));
  out.attr(QStringLiteral("fontId"), QString::number(xf.fontId));
  out.attr(QStringLiteral("fillId"), QString::number(xf.fillId));
  out.attr(QStringLiteral("borderId"), QString::number(xf.borderId));
  out.attr(QStringLiteral("xfId"), QString::number(xf.xfId));
  out.attrs(xf.extra);
  // The apply flags follow from what the format sets; readers differ in how
  // they treat a missing one, so they are always written.
  const bool aligned = xf.horizontal != HAlign::General || !xf.alignment.empty();
  if (xf.numFmtId != 0) out.attr(QStringLiteral("applyNumberFormat"), QStringLiteral("1"));
  if (xf.fontId != 0) out.attr(QStringLiteral("applyFont"), QStringLiteral("1"));
  if (xf.fillId != 0) out.attr(QStringLiteral("applyFill"), QStringLiteral("1"));
  if (xf.borderId != 0) out.attr(QStringLiteral("applyBorder"), QStringLiteral("1"));
  if (aligned) out.attr(QStringLiteral("applyAlignment"), QStringLiteral("1"));
  if (aligned) {
    out.start(QStringLiteral("alignment"));
    for (const auto& [value, name] : kHAlignNames)
      if (value == xf.horizontal && value != HAlign::General) out.attr(QStringLiteral("horizontal"), QLatin1String(name));
    out.attrs(xf.alignment);
    out.end();
  }
  out.raw(xf.otherXml);
  out.end();
}

// Writes a container whose count equals items.size(), then one child per item through each.
template <typename T, typename F>
void writeList(XmlOut& out, const char* name, const std::vector<T>& items, F each) {
  out.start(QLatin1String(name));
  out.attr(QStringLiteral("count"), QString::number(items.size()));
  for (const T& item : items) each(out, item);
  out.end();
}

// Six hex digits or fewer get an opaque alpha, e.g. "FF0000" becomes 0xFFFF0000, while eight
// digits keep their own alpha; text that does not parse as hex yields opaque black.
QRgb parseArgb(QStringView text) {
  bool ok = false;
  const uint v = text.toUInt(&ok, 16);
  if (!ok) return qRgb(0, 0, 0);
  return text.size() <= 6 ? (v | 0xFF000000u) : v;
}

}  // namespace

// Attributes are tried in the order rgb, theme, indexed, auto, and only the first present sets the
// kind; with none of them the kind keeps its default. Theme and indexed numbers are clamped to
// 0..1000 and tint to -1..1, so theme="5000" reads as 1000.
Color readColor(const XmlIn& in) {
  Color c;
  if (in.hasAttr(u"rgb")) {
    c.kind = Color::Kind::Rgb;
    c.argb = parseArgb(in.attr(u"rgb"));
  } else if (in.hasAttr(u"theme")) {
    c.kind = Color::Kind::Theme;
    c.index = qBound(0, in.attr(u"theme").toInt(), 1000);
  } else if (in.hasAttr(u"indexed")) {
    c.kind = Color::Kind::Indexed;
    c.index = qBound(0, in.attr(u"indexed").toInt(), 1000);
  } else if (in.hasAttr(u"auto")) {
    c.kind = Color::Kind::Auto;
  }
  if (in.hasAttr(u"tint")) c.tint = qBound(-1.0, in.attr(u"tint").toDouble(), 1.0);
  return c;
}

// Kind None writes nothing, so an unset colour leaves the element out; kinds other than Rgb, Theme
// and Indexed fall to auto="1".
void writeColor(XmlOut& out, const QString& element, const Color& c) {
  if (c.kind == Color::Kind::None) return;
  out.start(element);
  switch (c.kind) {
    case Color::Kind::Rgb:
      // Written as eight upper-case hex digits with alpha first, e.g. 0x00ABCDEF is padded to
      // "00ABCDEF".
      out.attr(QStringLiteral("rgb"), QString::number(c.argb, 16).rightJustified(8, u'0').toUpper());
      break;
    case Color::Kind::Theme:
      out.attr(QStringLiteral("theme"), QString::number(c.index));
      break;
    case Color::Kind::Indexed:
      out.attr(QStringLiteral("indexed"), QString::number(c.index));
      break;
    default:
      out.attr(QStringLiteral("auto"), QStringLiteral("1"));
      break;
  }
  if (c.tint != 0) out.attr(QStringLiteral("tint"), formatNumber(c.tint));
  out.end();
}

// Root attributes are kept for writing back, the four modelled lists are parsed, and every other
// top-level element is kept verbatim with its name so writeStyles can put it back in schema order.
// Afterwards missing lists come from defaultStyles and each cell format's font and fill index is
// checked against the list sizes.
std::optional<Styles> readStyles(XmlIn& in) {
  Styles s;
  if (!in.enterRoot(u"styleSheet")) return std::nullopt;
  s.rootAttributes = in.attributesExcept({});
  const int d = in.depth();
  while (in.nextChild(d)) {
    // Sections are matched by in.name() while their children are matched by localName().
    const QStringView n = in.name();
    const int ld = in.depth();
    if (n == u"numFmts") {
      while (in.nextChild(ld)) {
        int id = 0;
        // A bad numFmtId marks the reader failed, which ends the loops and makes the read return
        // nullopt; a repeated id keeps the last formatCode.
        if (in.localName() == u"numFmt" && readInt(in, u"numFmtId", &id))
          s.numFmts[id] = in.attr(u"formatCode").toString();
      }
    } else if (n == u"fonts") {
      while (in.nextChild(ld))
        if (in.localName() == u"font") s.fonts.push_back(readFont(in));
    } else if (n == u"fills") {
      while (in.nextChild(ld))
        if (in.localName() == u"fill") s.fills.push_back(readFill(in));
    } else if (n == u"cellXfs") {
      while (in.nextChild(ld)) {
        if (in.localName() != u"xf") continue;
        CellXf xf;
        // A rejected xf has already failed the reader, so the whole read returns nullopt instead
        // of dropping one format and shifting the indexes of the later ones.
        if (readXf(in, &xf)) s.cellXfs.push_back(std::move(xf));
      }
    } else {
      s.otherElements.push_back({n.toString(), in.rawElement()});
    }
  }
  if (in.failed()) return std::nullopt;
  // The model promises usable indexes to everyone who draws a cell: there is
  // always a font, a fill and a cell format to fall back on.
  const Styles defaults = defaultStyles();
  // Replacement is per list, e.g. a stylesheet with fonts but no <fills> keeps its fonts and gets
  // the default fills.
  if (s.fonts.empty()) s.fonts = defaults.fonts;
  if (s.fills.empty()) s.fills = defaults.fills;
  if (s.cellXfs.empty()) s.cellXfs = defaults.cellXfs;
  for (const CellXf& xf : s.cellXfs) {
    // Valid ids run from 0 to size minus 1, e.g. fontId 2 with two fonts fails.
    if (size_t(xf.fontId) >= s.fonts.size()) {
      in.fail(Error::Code::BadValue, QStringLiteral("cell format names font %1 of %2").arg(xf.fontId).arg(s.fonts.size()));
      return std::nullopt;
    }
    if (size_t(xf.fillId) >= s.fills.size()) {
      in.fail(Error::Code::BadValue, QStringLiteral("cell format names fill %1 of %2").arg(xf.fillId).arg(s.fills.size()));
      return std::nullopt;
    }
  }
  return s;
}

QByteArray writeStyles(const Styles& s) {
  XmlOut out;
  out.start(QStringLiteral("styleSheet"));
  // A stylesheet read from a package carries its xmlns among rootAttributes, so the main namespace
  // is added only for an empty set and is not written twice.
  if (s.rootAttributes.empty()) out.attr(QStringLiteral("xmlns"), kMainNs);
  out.attrs(s.rootAttributes);
  // Modelled sections are callbacks tagged with their element name, interleaved by
  // writeInSchemaOrder with the verbatim otherElements. numFmts is added only when non-empty,
  // while fonts, fills and cellXfs are always written with their counts; the lambdas capture s by
  // reference and run before this function returns.
  std::vector<std::pair<const char*, std::function<void(XmlOut&)>>> made;
  if (!s.numFmts.empty())
    made.emplace_back("numFmts", [&](XmlOut& o) {
      o.start(QStringLiteral("numFmts"));
      o.attr(QStringLiteral("count"), QString::number(s.numFmts.size()));
      for (const auto& [id, code] : s.numFmts) {
        o.start(QStringLiteral("numFmt"));
        o.attr(QStringLiteral("numFmtId"), QString::number(id));
        o.attr(QStringLiteral("formatCode"), code);
        o.end();
      }
      o.end();
    });
  made.emplace_back("fonts", [&](XmlOut& o) { writeList(o, "fonts", s.fonts, writeFont); });
  made.emplace_back("fills", [&](XmlOut& o) { writeList(o, "fills", s.fills, writeFill); });
  made.emplace_back("cellXfs", [&](XmlOut& o) { writeList(o, "cellXfs", s.cellXfs, writeXf); });
  writeInSchemaOrder(out,
                     {"numFmts", "fonts", "fills", "borders", "cellStyleXfs", "cellXfs", "cellStyles", "dxfs",
                      "tableStyles", "colors", "extLst"},
                     s.otherElements, std::move(made));
  out.end();
  return out.finish();
}

// readStyles takes any missing font, fill or cellXfs list from here: one font coloured by theme
// index 1, a default Fill followed by a gray125 fill, and one default cell format; borders, style
// formats, named styles, dxfs and table styles travel as fixed raw XML.
Styles defaultStyles() {
  Styles s;
  s.rootAttributes = {{QStringLiteral("xmlns"), kMainNs}};
  Font font;
  font.color.kind = Color::Kind::Theme;
  font.color.index = 1;
  font.otherXml = QStringLiteral(R"(<family val="2"/><charset val="204"/><scheme val="minor"/>)");
  s.fonts.push_back(font);
  s.fills.push_back(Fill{});
  Fill gray;
  gray.pattern = QStringLiteral("gray125");
  s.fills.push_back(gray);
  s.cellXfs.push_back(CellXf{});
  s.otherElements = {
      {QStringLiteral("borders"),
       QStringLiteral(R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)")},
      {QStringLiteral("cellStyleXfs"),
       QStringLiteral(R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)")},
      {QStringLiteral("cellStyles"),
       QStringLiteral(R"(<cellStyles count="1"><cellStyle name="Обычный" xfId="0" builtinId="0"/></cellStyles>)")},
      {QStringLiteral("dxfs"), QStringLiteral(R"(<dxfs count="0"/>)")},
      {QStringLiteral("tableStyles"),
       QStringLiteral(
           R"(<tableStyles count="0" defaultTableStyle="TableStyleMedium9" defaultPivotStyle="PivotStyleLight16"/>)")},
  };
  return s;
}

// Returns up to 16 scheme colours in document order, each from an srgbClr val or a sysClr lastClr,
// and black for an entry with neither. A wrong or missing root gives an empty list, which leaves
// resolveColor on its fallback for theme colours.
std::vector<QRgb> readThemeColors(XmlIn& in) {
  std::vector<QRgb> colors;
  if (!in.enterRoot(u"theme")) return colors;
  const int d = in.depth();
  while (in.nextChild(d)) {
    if (in.localName() != u"themeElements") continue;
    const int ed = in.depth();
    while (in.nextChild(ed)) {
      if (in.localName() != u"clrScheme") continue;
      const int sd = in.depth();
      while (in.nextChild(sd)) {  // dk1, lt1, dk2, lt2, accent1..6, hlink, folHlink
        QRgb rgb = qRgb(0, 0, 0);
        const int cd = in.depth();
        while (in.nextChild(cd)) {
          if (in.localName() == u"srgbClr") rgb = parseArgb(in.attr(u"val"));
          else if (in.localName() == u"sysClr") rgb = parseArgb(in.attr(u"lastClr"));
        }
        // Entries past the sixteenth are still read but not stored.
        if (colors.size() < 16) colors.push_back(rgb);
      }
    }
  }
  return colors;
}

// A format defined in the package wins, then the built-in table, then "General"; e.g. id 5, not in
// the table and not defined, yields "General".
QString numberFormatCode(const Styles& styles, int numFmtId) {
  if (const auto it = styles.numFmts.find(numFmtId); it != styles.numFmts.end()) return it->second;
  for (const auto& [id, code] : kBuiltinFormats)
    if (id == numFmtId) return QString::fromLatin1(code);
  return QStringLiteral("General");
}

QRgb resolveColor(const Color& color, const Package& package, QRgb fallback) {
  QRgb base = fallback;
  switch (color.kind) {
    case Color::Kind::Rgb:
      base = color.argb;
      break;
    case Color::Kind::Indexed:
      // Palette entries are stored without alpha, so the OR makes them opaque; an index past the
      // table keeps the fallback.
      if (size_t(color.index) < kIndexedColors.size()) base = kIndexedColors[color.index] | 0xFF000000u;
      break;
    case Color::Kind::Theme: {
      // Theme indexes 0-3 name light 1, dark 1, light 2, dark 2, while the
      // scheme lists the dark colour of each pair first.
      int i = color.index;
      // XOR with 1 swaps 0 with 1 and 2 with 3, e.g. theme 1 reads scheme entry 0; indexes from 4
      // up map straight through.
      if (i < 4) i ^= 1;
      if (size_t(i) < package.themeColors.size()) base = package.themeColors[i];
      break;
    }
    default:
      // Kinds with no colour of their own, such as Auto, return the fallback without any tint.
      return fallback;
  }
  if (color.tint == 0) return base;
  QColor c = QColor::fromRgb(base);
  float h, s, l, a;
  c.getHslF(&h, &s, &l, &a);
  // Negative tint scales lightness toward 0 and positive tint moves it toward 1: with l=0.5, tint
  // -0.25 gives 0.375 and tint 0.5 gives 0.5*0.5+0.5=0.75.
  l = color.tint < 0 ? l * (1 + color.tint) : l * (1 - color.tint) + color.tint;
  return QColor::fromHslF(h, s, qBound(0.0f, l, 1.0f), a).rgba();
}

}  // namespace sheet::xlsx
