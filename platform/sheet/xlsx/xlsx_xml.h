#pragma once
// XML helpers shared by the part readers and writers of the package layer.
#include "platform/sheet/xlsx/xlsx_package.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QBuffer>

#include <functional>

namespace sheet::xlsx {

// A pull reader over one part that counts depth, refuses DTDs and turns every
// failure into an Error that names the part and the position.
//
//   int d = in.depth();
//   while (in.nextChild(d)) { ... in.name() ... }
//
// nextChild(d) moves to the next child of the element open at depth d, skipping
// whatever of the previous child the caller did not read.
class XmlIn {
 public:
  // `budget`, when given, is shared by the readers of one package: every
  // child element visited takes one from it, and none left is an error.
  XmlIn(QString part, QByteArrayView bytes, qint64* budget = nullptr);

  // The decoded text of the part (line ends made LF), as offsets index it.
  const QString& source() const { return source_; }
  // Leaves source()[from, to) out of what the reader parses: a faster reader
  // has read that stretch already. Offsets keep indexing source(). Only
  // before the first read.
  void skipRange(qsizetype from, qsizetype to);
  // Where the reader stands in source(): after a start tag, just past its '>'.
  qsizetype offset() const;

  bool enterRoot(QStringView expectedLocalName);  // false: not that root, or bad XML
  bool nextChild(int parentDepth);
  int depth() const { return depth_; }

  QStringView name() const { return reader_.qualifiedName(); }
  QStringView localName() const { return reader_.name(); }
  QStringView attr(QStringView qualifiedName) const;
  bool hasAttr(QStringView qualifiedName) const;
  // The attributes and namespace declarations of the current element, except
  // those named in `skip`.
  Attributes attributesExcept(std::initializer_list<QStringView> skip) const;

  QString text();       // character data of the current element and its children; consumes it
  QString rawElement(); // exact source text of the current element; consumes it
  // Where the current element starts, and the source text from there to the
  // reader's position: after a child reader consumed the element, its verbatim text.
  qsizetype elementStart() const;
  QString sourceSince(qsizetype start) const;
  QString rawChildrenExcept(std::initializer_list<QStringView> modelled);  // consumes it

  void fail(Error::Code code, const QString& message);
  // Takes `elements` from the budget at once, for elements read by other means.
  bool takeBudget(qint64 elements);
  bool failed() const { return failed_; }
  const Error& error() const { return error_; }
  const QString& part() const { return part_; }

 private:
  void readToken();
  qsizetype toSource(qsizetype readerOffset) const {
    return skipLength_ > 0 && readerOffset > skipFrom_ ? readerOffset + skipLength_ : readerOffset;
  }
  QString part_;
  QString source_;
  QXmlStreamReader reader_;
  qint64* budget_ = nullptr;
  int depth_ = 0;
  bool fed_ = false;
  qsizetype skipFrom_ = 0;
  qsizetype skipLength_ = 0;
  bool failed_ = false;
  Error error_;
};

// A writer into a byte array that can also place verbatim XML fragments.
class XmlOut {
 public:
  XmlOut();
  QXmlStreamWriter& w() { return writer_; }
  void start(const QString& name) { writer_.writeStartElement(name); }
  void attr(const QString& name, const QString& value);
  void attrs(const Attributes& attributes);
  void end() { writer_.writeEndElement(); }
  void raw(const QString& xml);  // appended as is, inside the element open now
  QByteArray finish();

 private:
  QByteArray bytes_;
  QBuffer buffer_;
  QXmlStreamWriter writer_;
};

// Text in cells and shared strings: characters XML cannot carry travel as
// _xHHHH_, and a literal "_x" that would read as such an escape is escaped itself.
QString encodeXstring(const QString& text);
QString xmlSafe(const QString& text);  // without the characters XML 1.0 cannot carry
QString decodeXstring(const QString& stored);

// Places verbatim elements and generated ones in the order the schema asks for:
// `order` lists the element names of the parent's sequence.
void writeInSchemaOrder(XmlOut& out, std::initializer_list<const char*> order,
                        const std::vector<RawElement>& raws,
                        std::vector<std::pair<const char*, std::function<void(XmlOut&)>>> made);

QString formatNumber(double value);  // shortest text that reads back as the same double

}  // namespace sheet::xlsx
