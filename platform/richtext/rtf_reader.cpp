#include "platform/richtext/rtf_reader.h"

#include "platform/richtext/document_writer.h"
#include "platform/richtext/rtf_parser.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace richtext {

std::optional<LoadError> load(QByteArrayView bytes, QTextDocument& doc) {
  detail::Document model;
  const std::optional<LoadError> error = bytes.startsWith("{\\rtf") ? detail::parseRtf(bytes, model)
                                                                    : detail::parsePlainText(bytes, model);
  if (error) return error;
  detail::writeDocument(model, doc);
  return std::nullopt;
}

namespace {

QString blockText(const QTextBlock& block) {
  QString line;
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    const QTextCharFormat format = fragment.charFormat();
    if (format.isImageFormat()) {
      const QTextImageFormat image = format.toImageFormat();
      const QString picture = QStringLiteral("[picture %1x%2]").arg(qRound(image.width())).arg(qRound(image.height()));
      for (qsizetype i = 0; i < fragment.length(); ++i) line += picture;
      continue;
    }
    for (const QChar c : fragment.text()) {
      if (c == QChar::LineSeparator)
        line += u'\n';
      else if (c != QChar::SoftHyphen)
        line += c;
    }
  }
  return line;
}

void frameText(const QTextFrame* frame, QStringList& lines) {
  for (auto it = frame->begin(); !it.atEnd(); ++it) {
    if (const QTextFrame* child = it.currentFrame()) {
      if (const auto* table = qobject_cast<const QTextTable*>(child)) {
        for (int r = 0; r < table->rows(); ++r) {
          QStringList cells;
          for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            QStringList paragraphs;
            for (auto b = cell.begin(); !b.atEnd(); ++b)
              if (b.currentBlock().isValid()) paragraphs << blockText(b.currentBlock());
            cells << paragraphs.join(u' ');
          }
          lines << cells.join(u'\t');
        }
      } else {
        frameText(child, lines);
      }
    } else {
      lines << blockText(it.currentBlock());
    }
  }
}

}  // namespace

QString plainText(const QTextDocument& doc) {
  QStringList lines;
  frameText(doc.rootFrame(), lines);
  return lines.join(u'\n');
}

}  // namespace richtext
