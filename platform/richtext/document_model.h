#pragma once
// What a reader makes of the bytes before the QTextDocument is touched: the
// whole document is read first, so a failed load leaves the text area as it
// was, then written in one pass (see document_writer.h).
#include <QImage>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <variant>
#include <vector>

namespace richtext::detail {

// A stretch of text in one character format, or one picture (text is U+FFFC
// and format is a QTextImageFormat naming a resource of Document::pictures).
struct Run {
  QString text;
  QTextCharFormat format;
};

struct Paragraph {
  QTextBlockFormat format;
  QTextCharFormat markFormat;  // the paragraph mark's format: the height of an empty line
  std::vector<Run> runs;
};

struct Cell {
  std::vector<Paragraph> paragraphs;
};

struct Row {
  std::vector<Cell> cells;
  std::vector<int> rightEdges;  // twips from the left margin, one per defined cell
};

struct Table {
  std::vector<Row> rows;
  bool borders = false;
};

struct Picture {
  QString name;  // the resource URL
  QImage image;
};

struct Document {
  std::vector<std::variant<Paragraph, Table>> items;
  std::vector<Picture> pictures;
};

}  // namespace richtext::detail
