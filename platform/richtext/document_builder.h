#pragma once
// Assembles the document model from the parser's text and breaks: runs of one
// format, paragraphs, and tables built row by row (RTF writes a table as
// paragraphs marked \intbl, ended by \cell and \row). It also counts what the
// failing limits of rtf_limits.h bound.
#include "platform/richtext/document_model.h"
#include "platform/richtext/load_errors.h"
#include "platform/richtext/text_formats.h"

#include <QTextImageFormat>
#include <optional>

namespace richtext::detail {

class DocumentBuilder {
 public:
  // fonts and colors are the document's tables; they are read when a run ends,
  // so they may still grow while the builder exists.
  DocumentBuilder(Document& model, const std::vector<Font>& fonts, const std::vector<QColor>& colors)
      : model_(model), fonts_(fonts), colors_(colors) {}

  // Each returns false once a limit is passed; error() says which.
  bool appendChar(char16_t c, const CharStyle& style);
  bool addPicture(const QTextImageFormat& image);
  bool endParagraph(const ParaStyle& para, const CharStyle& mark, bool intoCell);
  bool endCell(const ParaStyle& para, const CharStyle& mark);
  bool endRow(const ParaStyle& para, const CharStyle& mark);
  // The end of the file: what is still open is kept.
  bool finish(const ParaStyle& para, const CharStyle& mark);

  // Row definitions (\trowd, \cellx, cell borders) for the rows that follow.
  void defineRow();
  void addCellEdge(int twips);
  void setBordersDefined() { rowBorders_ = true; }

  ErrorCode error() const { return error_; }

 private:
  bool addRun(Run run);
  bool flushRun();
  QTextCharFormat format(const CharStyle& style);
  bool tableActive() const;
  bool closeTable();
  bool fail(ErrorCode code) {
    error_ = code;
    return false;
  }

  Document& model_;
  const std::vector<Font>& fonts_;
  const std::vector<QColor>& colors_;
  ErrorCode error_ = ErrorCode::NulByte;

  Paragraph paragraph_;
  CharStyle runStyle_;
  QString runText_;
  qsizetype paragraphs_ = 0;
  qsizetype runs_ = 0;
  std::vector<std::pair<CharStyle, QTextCharFormat>> formats_;  // most recent last
  ParaStyle lastPara_;
  QTextBlockFormat lastParaFormat_;

  Table table_;
  Row row_;
  Cell cell_;
  std::vector<int> rowEdges_;
  bool rowBorders_ = false;
  qsizetype tableCells_ = 0;    // cells of the tables already closed
  qsizetype tableColumns_ = 0;  // the widest row of the open table
};

}  // namespace richtext::detail
