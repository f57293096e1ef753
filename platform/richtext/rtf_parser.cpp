#include "platform/richtext/rtf_parser.h"

#include "platform/richtext/code_pages.h"
#include "platform/richtext/document_builder.h"
#include "platform/richtext/picture_store.h"
#include "platform/richtext/rtf_keywords.h"
#include "platform/richtext/rtf_limits.h"
#include "platform/richtext/load_errors.h"
#include "platform/richtext/text_formats.h"

#include <QHash>
#include <algorithm>
#include <climits>
#include <cstring>

namespace richtext::detail {

namespace {

enum class Dest : unsigned char { Body, Skip, FontTable, ColorTable, Picture };

// Everything a "{" saves and the matching "}" restores.
struct State {
  Dest dest = Dest::Body;
  CharStyle chr;
  ParaStyle para;
  int fontNumber = 0;                 // as written after \f
  const ByteTable* table = nullptr;   // the code page of the current font
  int unicodeSkip = 1;                // \uc
};

int hexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Font names of the Windows 9x era carry their script ("Arial Cyr"); the
// family is the name without it.
QString familyName(QString name) {
  name = name.trimmed();
  for (const char* suffix : {" Cyr", " CE", " Greek", " Tur", " Baltic"})
    if (name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive)) {
      name.chop(qsizetype(strlen(suffix)));
      break;
    }
  return name.trimmed();
}

class Parser {
 public:
  Parser(QByteArrayView bytes, Document& model) : data_(bytes), model_(model) {}
  std::optional<LoadError> run();

 private:
  State& top() { return stack_.back(); }

  // Lexing.
  void openGroup();
  bool closeGroup();  // true when the outermost group closed
  void controlWord();
  void controlSymbol(unsigned char c);
  void text();
  void word(std::string_view name, bool hasParam, int param);
  void skipBinary(int length);

  // Destinations.
  void enterDestination(Dest dest);
  void fontTableText(unsigned char c);
  void commitFont();
  void colorTableText(unsigned char c);
  void pictureText();
  void finishPicture();

  // Document text.
  void appendChar(char16_t c);
  void appendByte(unsigned char byte);
  void resolveFont(State& state);
  // Passes a builder's refusal (a limit) on as the load's error.
  void check(bool ok) {
    if (!ok) fail(builder_.error(), pos_);
  }

  void fail(ErrorCode code, qsizetype offset) {
    if (!error_) error_ = LoadError{errorMessage(code), offset};
  }

  QByteArrayView data_;
  qsizetype pos_ = 0;
  Document& model_;
  std::optional<LoadError> error_;
  std::vector<State> stack_;
  int skipChars_ = 0;      // characters still to skip after \u
  bool starPending_ = false;

  // Document-wide settings.
  const ByteTable* ansiTable_ = byteTable(1252);
  int defaultFont_ = 0;
  std::vector<Font> fonts_;
  QHash<int, int> fontIndex_;  // \f number -> fonts_ index
  std::vector<QColor> colors_;

  // Font and colour table entries being read.
  int entryFont_ = -1;
  int entryCharset_ = -1;
  QByteArray entryName_;
  int red_ = 0, green_ = 0, blue_ = 0;
  bool colorSet_ = false;

  // Picture being read.
  PictureSource picture_;
  int nibble_ = -1;
  PictureStore pictures_;

  // The document being assembled.
  DocumentBuilder builder_{model_, fonts_, colors_};
  bool borderTarget_ = false;  // the last border word was a cell or row border
};

std::optional<LoadError> Parser::run() {
  stack_.reserve(64);
  stack_.push_back(State{});
  top().table = ansiTable_;
  // The first "{" opens the document group and is the bottom of the stack.
  pos_ = 1;
  while (pos_ < data_.size() && !error_) {
    const unsigned char c = data_[pos_];
    switch (c) {
      case '{':
        ++pos_;
        openGroup();
        break;
      case '}':
        ++pos_;
        if (closeGroup()) pos_ = data_.size();
        break;
      case '\\':
        controlWord();
        break;
      case '\r':
      case '\n':
        ++pos_;
        break;
      case '\0':
        fail(ErrorCode::NulByte, pos_);
        break;
      default:
        text();
    }
  }
  if (error_) return error_;

  // What is left open (a truncated file, a missing final \par) is shown too.
  check(builder_.finish(top().para, top().chr));
  model_.pictures = pictures_.take();
  return error_;
}

void Parser::openGroup() {
  skipChars_ = 0;
  starPending_ = false;
  if (int(stack_.size()) >= kMaxGroupDepth) return fail(ErrorCode::TooDeep, pos_ - 1);
  stack_.push_back(top());
}

bool Parser::closeGroup() {
  skipChars_ = 0;
  starPending_ = false;
  const Dest closed = top().dest;
  if (stack_.size() == 1) return true;
  stack_.pop_back();
  if (closed == Dest::FontTable) {
    commitFont();
    if (top().dest != Dest::FontTable) resolveFont(top());
  } else if (closed == Dest::Picture && top().dest != Dest::Picture) {
    finishPicture();
  }
  return false;
}

void Parser::controlWord() {
  ++pos_;  // the backslash
  if (pos_ >= data_.size()) return;
  const unsigned char first = data_[pos_];
  if (!isLetter(first)) {
    ++pos_;
    controlSymbol(first);
    return;
  }
  const qsizetype start = pos_;
  while (pos_ < data_.size() && isLetter(data_[pos_])) ++pos_;
  const qsizetype length = pos_ - start;
  bool negative = false;
  if (pos_ + 1 < data_.size() && data_[pos_] == '-' && isDigit(data_[pos_ + 1])) {
    negative = true;
    ++pos_;
  }
  bool hasParam = false;
  qint64 value = 0;
  while (pos_ < data_.size() && isDigit(data_[pos_])) {
    hasParam = true;
    value = std::min<qint64>(value * 10 + (data_[pos_] - '0'), INT_MAX);  // saturates, never overflows
    ++pos_;
  }
  if (pos_ < data_.size() && data_[pos_] == ' ') ++pos_;
  const int param = int(negative ? -value : value);
  const std::string_view name =
      length <= kMaxControlWordLength ? std::string_view(data_.data() + start, size_t(length)) : std::string_view();
  word(name, hasParam, param);
}

void Parser::controlSymbol(unsigned char c) {
  if (c == '\'') {
    int value = 0, digits = 0;
    while (digits < 2 && pos_ < data_.size() && hexValue(data_[pos_]) >= 0) {
      value = value * 16 + hexValue(data_[pos_++]);
      ++digits;
    }
    if (skipChars_ > 0) {
      --skipChars_;
      return;
    }
    starPending_ = false;
    if (digits < 2) return;
    switch (top().dest) {
      case Dest::Body: return appendByte((unsigned char)value);
      case Dest::FontTable: return fontTableText((unsigned char)value);
      default: return;
    }
  }
  if (c == '*') {
    starPending_ = true;
    return;
  }
  if (skipChars_ > 0) {
    --skipChars_;
    return;
  }
  starPending_ = false;
  switch (c) {
    case '\\':
    case '{':
    case '}':
      if (top().dest == Dest::Body) appendChar(c);
      if (top().dest == Dest::FontTable) fontTableText(c);
      return;
    case '~': return appendChar(u'\u00A0');
    case '-': return appendChar(u'\u00AD');
    case '_': return appendChar(u'\u2011');
    case '\r':
    case '\n': return word("par", false, 0);
    case '\t': return word("tab", false, 0);
    default: return;  // \: \| and unknown symbols
  }
}

void Parser::text() {
  starPending_ = false;
  switch (top().dest) {
    case Dest::Body: break;
    case Dest::Picture: return pictureText();
    case Dest::FontTable: fontTableText(data_[pos_++]); return;
    case Dest::ColorTable: colorTableText(data_[pos_++]); return;
    case Dest::Skip:
      while (pos_ < data_.size()) {
        const unsigned char c = data_[pos_];
        if (c == '\\' || c == '{' || c == '}' || c == '\0') break;
        ++pos_;
      }
      return;
  }
  // Body text: a tight loop over the bytes up to the next control character.
  while (pos_ < data_.size()) {
    const unsigned char c = data_[pos_];
    if (c == '\\' || c == '{' || c == '}' || c == '\0') break;
    ++pos_;
    if (c == '\r' || c == '\n') continue;
    if (skipChars_ > 0) {
      --skipChars_;
      continue;
    }
    appendByte(c);
  }
}

void Parser::appendChar(char16_t c) {
  const State& state = top();
  if (state.dest == Dest::Body && !state.chr.hidden) check(builder_.appendChar(c, state.chr));
}

void Parser::appendByte(unsigned char byte) {
  if (byte == '\t')
    appendChar(u'\t');
  else if (byte >= 0x20)
    appendChar((*top().table)[byte]);
}

void Parser::resolveFont(State& state) {
  const auto it = fontIndex_.constFind(state.fontNumber);
  state.chr.font = it == fontIndex_.constEnd() ? -1 : *it;
  const ByteTable* table = state.chr.font < 0 ? nullptr : byteTable(fonts_[state.chr.font].codePage);
  state.table = table ? table : ansiTable_;
}

void Parser::enterDestination(Dest dest) {
  State& state = top();
  // A picture or a table inside text that is skipped stays skipped.
  if (state.dest == Dest::Skip) return;
  state.dest = dest;
  if (dest == Dest::Picture) {
    picture_ = PictureSource{};
    nibble_ = -1;
  } else if (dest == Dest::FontTable) {
    entryFont_ = -1;
    entryName_.clear();
  } else if (dest == Dest::ColorTable) {
    colorSet_ = false;
    red_ = green_ = blue_ = 0;
  }
}

void Parser::fontTableText(unsigned char c) {
  if (c == ';') return commitFont();
  if (entryName_.size() < 256) entryName_.append(char(c));
}

void Parser::commitFont() {
  if (entryFont_ < 0) return;
  if (!fontIndex_.contains(entryFont_) && int(fonts_.size()) < kMaxTableEntries) {
    int codePage = codePageForCharset(entryCharset_);
    // A symbol font's name is written in plain letters, not in its glyphs.
    const ByteTable* table = isSymbolCodePage(codePage) ? nullptr : byteTable(codePage);
    if (!table) table = ansiTable_;
    QString name;
    for (const char c : entryName_) name.append(QChar((*table)[(unsigned char)c]));
    name = familyName(name);
    if (codePage == kSymbolCodePage && name.startsWith(QLatin1String("Wingdings"), Qt::CaseInsensitive))
      codePage = kWingdingsCodePage;
    fontIndex_.insert(entryFont_, int(fonts_.size()));
    fonts_.push_back({name, codePage});
  }
  entryFont_ = -1;
  entryCharset_ = -1;
  entryName_.clear();
}

void Parser::colorTableText(unsigned char c) {
  if (c != ';') return;
  if (int(colors_.size()) < kMaxTableEntries) colors_.push_back(colorSet_ ? QColor(red_, green_, blue_) : QColor());
  colorSet_ = false;
  red_ = green_ = blue_ = 0;
}

void Parser::pictureText() {
  while (pos_ < data_.size()) {
    const unsigned char c = data_[pos_];
    if (c == '\\' || c == '{' || c == '}' || c == '\0') return;
    ++pos_;
    const int v = hexValue(c);
    if (v < 0) continue;
    if (nibble_ < 0) {
      nibble_ = v;
      continue;
    }
    if (picture_.data.size() < kMaxPictureBytes)
      picture_.data.append(char(nibble_ * 16 + v));
    else
      picture_.overflow = true;
    nibble_ = -1;
  }
}

void Parser::finishPicture() {
  if (top().dest != Dest::Body) return;
  const std::optional<QTextImageFormat> image = pictures_.add(picture_);
  picture_ = PictureSource{};
  if (image) check(builder_.addPicture(*image));
}

void Parser::skipBinary(int length) {
  const qsizetype n = std::min<qsizetype>(std::max(length, 0), data_.size() - pos_);
  if (top().dest == Dest::Picture) {
    const qsizetype room = std::max<qsizetype>(0, kMaxPictureBytes - picture_.data.size());
    picture_.data.append(data_.data() + pos_, std::min(n, room));
    if (n > room) picture_.overflow = true;
  }
  pos_ += n;
}

void Parser::word(std::string_view name, bool hasParam, int param) {
  const Keyword* keyword = findKeyword(name);
  if (keyword && keyword->kind == Kw::Binary) {
    // Binary data is one character for \uc skipping, and never text.
    if (skipChars_ > 0) --skipChars_;
    starPending_ = false;
    return skipBinary(param);
  }
  if (skipChars_ > 0) {
    --skipChars_;
    return;
  }
  const bool star = std::exchange(starPending_, false);
  State& state = top();
  if (!keyword) {
    if (star) state.dest = Dest::Skip;  // an ignorable destination we do not know
    return;
  }
  if (state.dest == Dest::Skip) return;
  if (star && keyword->kind > Kw::ShapePict) {
    state.dest = Dest::Skip;  // "\*" before a word that opens no destination of ours
    return;
  }
  const int on = !hasParam || param != 0;

  switch (keyword->kind) {
    case Kw::SkipDest: state.dest = Dest::Skip; return;
    case Kw::FontTable: return enterDestination(Dest::FontTable);
    case Kw::ColorTable: return enterDestination(Dest::ColorTable);
    case Kw::Pict:
      if (state.dest == Dest::Body) enterDestination(Dest::Picture);
      return;
    case Kw::ShapePict: return;  // its \pict is the picture to show

    case Kw::CodePage:
    case Kw::AnsiCodePage: {
      const ByteTable* table = byteTable(keyword->kind == Kw::CodePage ? keyword->arg : param);
      if (table) ansiTable_ = table;
      return resolveFont(state);
    }
    case Kw::DefaultFont:
      defaultFont_ = param;
      state.fontNumber = param;
      return resolveFont(state);
    case Kw::UnicodeSkip: state.unicodeSkip = std::clamp(param, 0, 16); return;
    case Kw::Unicode:
      if (!hasParam) return;
      if (state.dest == Dest::Body) appendChar(char16_t(param < 0 ? param + 65536 : param));
      skipChars_ = state.unicodeSkip;
      return;
    case Kw::Binary: return;

    case Kw::Font:
      if (state.dest == Dest::FontTable) {
        commitFont();
        entryFont_ = param;
      } else {
        state.fontNumber = param;
        resolveFont(state);
      }
      return;
    case Kw::FontCharset: entryCharset_ = param; return;
    case Kw::Red: red_ = std::clamp(param, 0, 255); colorSet_ = true; return;
    case Kw::Green: green_ = std::clamp(param, 0, 255); colorSet_ = true; return;
    case Kw::Blue: blue_ = std::clamp(param, 0, 255); colorSet_ = true; return;

    case Kw::Par:
      if (state.dest == Dest::Body) check(builder_.endParagraph(state.para, state.chr, state.para.inTable));
      return;
    case Kw::Line: return appendChar(u'\u2028');
    case Kw::Tab: return appendChar(u'\t');
    case Kw::Char: return appendChar(char16_t(keyword->arg));
    case Kw::Cell:
      if (state.dest == Dest::Body) check(builder_.endCell(state.para, state.chr));
      return;
    case Kw::Row:
      if (state.dest == Dest::Body) check(builder_.endRow(state.para, state.chr));
      return;
    // A table inside a cell is flattened into the cell: its cells are tab
    // separated, its rows paragraphs.
    case Kw::NestCell: return appendChar(u'\t');
    case Kw::NestRow:
      if (state.dest == Dest::Body) check(builder_.endParagraph(state.para, state.chr, true));
      return;

    case Kw::Plain:
      state.chr = CharStyle{};
      state.fontNumber = defaultFont_;
      return resolveFont(state);
    case Kw::Bold: state.chr.bold = on; return;
    case Kw::Italic: state.chr.italic = on; return;
    case Kw::Underline: state.chr.underline = on; return;
    case Kw::UnderlineNone: state.chr.underline = false; return;
    case Kw::Strike: state.chr.strike = on; return;
    case Kw::FontSize: state.chr.halfPoints = hasParam ? std::clamp(param, kMinHalfPoints, kMaxHalfPoints) : 24; return;
    case Kw::Foreground: state.chr.foreground = std::clamp(param, 0, kMaxTableEntries); return;
    case Kw::Background: state.chr.background = std::clamp(param, 0, kMaxTableEntries); return;
    case Kw::Super: state.chr.vertical = on ? 1 : 0; return;
    case Kw::Sub: state.chr.vertical = on ? -1 : 0; return;
    case Kw::NoSuperSub: state.chr.vertical = 0; return;
    case Kw::Caps: state.chr.caps = on; return;
    case Kw::SmallCaps: state.chr.smallCaps = on; return;
    case Kw::Hidden: state.chr.hidden = on; return;

    case Kw::Pard: state.para = ParaStyle{}; return;
    case Kw::Align: state.para.align = (unsigned char)keyword->arg; return;
    case Kw::LeftIndent: state.para.left = clampTwips(param); return;
    case Kw::RightIndent: state.para.right = clampTwips(param); return;
    case Kw::FirstIndent: state.para.first = clampTwips(param); return;
    case Kw::SpaceBefore: state.para.before = clampTwips(param); return;
    case Kw::SpaceAfter: state.para.after = clampTwips(param); return;
    case Kw::LineSpacing: state.para.line = clampTwips(param); return;
    case Kw::LineMultiple: state.para.lineMultiple = on; return;
    case Kw::InTable: state.para.inTable = on; return;

    case Kw::RowDefaults:
      builder_.defineRow();
      borderTarget_ = false;
      return;
    case Kw::CellRight: return builder_.addCellEdge(clampTwips(param));
    case Kw::BorderTarget: borderTarget_ = true; return;
    case Kw::BorderOther: borderTarget_ = false; return;
    case Kw::BorderStyle:
      if (borderTarget_) builder_.setBordersDefined();
      return;

    case Kw::PicWidth: picture_.width = std::max(param, 0); return;
    case Kw::PicHeight: picture_.height = std::max(param, 0); return;
    case Kw::PicGoalWidth: picture_.goalWidth = std::max(param, 0); return;
    case Kw::PicGoalHeight: picture_.goalHeight = std::max(param, 0); return;
    case Kw::PicScaleX: picture_.scaleX = param; return;
    case Kw::PicScaleY: picture_.scaleY = param; return;
    case Kw::PicKind:
      if (state.dest == Dest::Picture) picture_.kind = PictureSource::Kind(keyword->arg);
      return;
  }
}

}  // namespace

std::optional<LoadError> parseRtf(QByteArrayView bytes, Document& model) {
  if (bytes.size() > kMaxInputBytes) return LoadError{errorMessage(ErrorCode::TooLarge), kMaxInputBytes};
  return Parser(bytes, model).run();
}

}  // namespace richtext::detail
