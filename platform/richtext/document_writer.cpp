#include "platform/richtext/document_writer.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>
#include <algorithm>

namespace richtext::detail {

namespace {

constexpr double kTwipsPerPixel = 15.0;  // 1440 twips an inch, 96 pixels an inch

// fresh: the cursor's block is empty and still waits for its first paragraph
// (the document's first block, a cell's first block, the block after a table).
void writeParagraph(QTextCursor& cursor, const Paragraph& paragraph, bool fresh) {
  if (fresh) {
    cursor.setBlockFormat(paragraph.format);
    cursor.setBlockCharFormat(paragraph.markFormat);
  } else {
    cursor.insertBlock(paragraph.format, paragraph.markFormat);
  }
  for (const Run& run : paragraph.runs) {
    if (run.format.isImageFormat())
      cursor.insertImage(run.format.toImageFormat());
    else
      cursor.insertText(run.text, run.format);
  }
}

void writeParagraphs(QTextCursor& cursor, const std::vector<Paragraph>& paragraphs) {
  bool fresh = true;
  for (const Paragraph& paragraph : paragraphs) {
    writeParagraph(cursor, paragraph, fresh);
    fresh = false;
  }
}

QTextTableFormat tableFormat(const Table& table, int columns) {
  QTextTableFormat format;
  format.setCellPadding(2);
  format.setCellSpacing(0);
  format.setBorderCollapse(true);
  format.setBorder(table.borders ? 1 : 0);
  format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
  format.setBorderBrush(Qt::black);
  format.setAlignment(Qt::AlignLeft);
  // Column widths come from the first row that defines every column.
  for (const Row& row : table.rows) {
    if (qsizetype(row.rightEdges.size()) < columns) continue;
    QList<QTextLength> widths;
    int left = 0;
    for (int c = 0; c < columns; ++c) {
      const int right = row.rightEdges[c];
      widths.append(QTextLength(QTextLength::FixedLength, std::max(1.0, (right - left) / kTwipsPerPixel)));
      left = std::max(left, right);
    }
    format.setColumnWidthConstraints(widths);
    break;
  }
  return format;
}

void writeTable(QTextCursor& cursor, const Table& table) {
  int columns = 1;
  for (const Row& row : table.rows) columns = std::max(columns, int(row.cells.size()));
  QTextTable* qtable = cursor.insertTable(int(table.rows.size()), columns, tableFormat(table, columns));
  for (int r = 0; r < int(table.rows.size()); ++r) {
    const Row& row = table.rows[r];
    for (int c = 0; c < int(row.cells.size()); ++c) {
      QTextCursor cellCursor = qtable->cellAt(r, c).firstCursorPosition();
      writeParagraphs(cellCursor, row.cells[c].paragraphs);
    }
  }
}

}  // namespace

void writeDocument(const Document& model, QTextDocument& doc) {
  const bool undo = doc.isUndoRedoEnabled();
  doc.setUndoRedoEnabled(false);
  doc.clear();
  for (const Picture& picture : model.pictures)
    doc.addResource(QTextDocument::ImageResource, QUrl(picture.name), picture.image);

  QTextCursor cursor(&doc);
  cursor.beginEditBlock();
  bool fresh = true;
  for (const auto& item : model.items) {
    if (const auto* paragraph = std::get_if<Paragraph>(&item)) {
      writeParagraph(cursor, *paragraph, fresh);
      fresh = false;
    } else {
      writeTable(cursor, std::get<Table>(item));
      cursor.movePosition(QTextCursor::End);
      fresh = true;
    }
  }
  cursor.endEditBlock();
  doc.setUndoRedoEnabled(undo);
}

}  // namespace richtext::detail
