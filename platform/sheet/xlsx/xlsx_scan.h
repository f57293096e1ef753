#pragma once
// A fast pull reader for the plain XML that fills a sheet's cell table.
//
// The cell table is nearly all of a worksheet part, and Qt's general reader
// spends most of a workbook's load on it. XmlScan reads only a strict subset
// of XML, enough for what spreadsheet programs write there:
//
//   content   = (S | text | element)*
//   element   = '<' Name (S Attr)* S? ('/>' | '>' content '</' Name S? '>')
//   Attr      = AttrName S? '=' S? ('"' value '"' | "'" value "'")
//   Name      = [A-Za-z_][A-Za-z0-9_.-]*          (no prefix)
//   AttrName  = Name (':' Name)?                     (not xmlns, xmlns:*)
//   text, value: characters XML allows (tab and LF; no surrogates), the five
//                named entities and character references; no "]]>", no '<'
//
// Anything else (comments, processing instructions, CDATA, prefixed elements,
// tabs or line ends inside attribute values, a duplicated attribute, more than
// kMaxScanDepth levels) stops it with failed(): the caller then reads the part
// with the general reader, which also reports real errors with their place.
// So XmlScan never decides that a part is bad, only that it cannot read it.
//
// Its cursor has the shape of XmlIn's, so one reader serves both.
#include "platform/sheet/xlsx/xlsx_package.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace sheet::xlsx {

inline constexpr int kMaxScanDepth = 16;  // levels below the starting element

class XmlScan {
 public:
  // Reads `text` from `start`, where an element's start tag begins; `depth`
  // is the depth that element has in the part. Every child element visited
  // takes one from `budget`; none left stops the reader.
  XmlScan(QStringView text, qsizetype start, int depth, qint64 budget);

  // Reads the start tag at the starting point: false if it is not an element
  // named `name` with content (an empty element gains nothing from us).
  bool enter(QStringView name);
  // Where the content of the starting element begins (after enter()), and
  // where its end tag begins (after the element was read to its end).
  qsizetype contentStart() const { return contentStart_; }
  qsizetype contentEnd() const { return contentEnd_; }
  qint64 budget() const { return budget_; }

  // The cursor, as XmlIn's.
  int depth() const { return int(stack_.size()) + baseDepth_; }
  bool nextChild(int parentDepth);
  QStringView localName() const { return name_; }
  QStringView attr(QStringView name) const;
  Attributes attributesExcept(std::initializer_list<QStringView> skip) const;
  QString text();  // character data of the current element and its children; consumes it
  void fail(Error::Code, const QString&) { failed_ = true; }
  bool failed() const { return failed_; }

 private:
  enum class Token { Start, End, Characters, Done };
  struct Attribute {
    QStringView name;
    QStringView value;
  };
  Token readToken();
  bool readStartTag();
  bool readEndTag();
  bool readName(bool attribute, QStringView* out);
  bool readText(QChar end, bool value, QString* decoded, QStringView* out);
  bool readReference(QString* out);
  void skipSpace();
  bool stop() {
    failed_ = true;
    return false;
  }

  QStringView s_;
  qsizetype pos_;
  int baseDepth_;  // the depth of the starting element's parent
  qint64 budget_;
  bool failed_ = false;
  bool pendingEnd_ = false;  // an empty element's end comes as a token of its own
  qsizetype contentStart_ = -1;
  qsizetype contentEnd_ = -1;
  std::vector<QStringView> stack_;  // names of the open elements
  QStringView name_;                // of the last start tag
  std::vector<Attribute> attributes_;
  std::vector<QString> decoded_;  // attribute values that had references
  QStringView characters_;        // text of the last Characters token
  QString decodedCharacters_;     // its storage when it had references
};

}  // namespace sheet::xlsx
