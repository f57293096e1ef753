#include "platform/richtext/document_builder.h"

#include "platform/richtext/rtf_limits.h"

#include <algorithm>

namespace richtext::detail {

namespace {
constexpr size_t kFormatCacheSize = 32;
}

bool DocumentBuilder::appendChar(char16_t c, const CharStyle& style) {
  if (!(style == runStyle_)) {
    if (!flushRun()) return false;
    runStyle_ = style;
  }
  runText_.append(QChar(c));
  return true;
}

bool DocumentBuilder::addPicture(const QTextImageFormat& image) {
  return flushRun() && addRun({QString(QChar::ObjectReplacementCharacter), image});
}

bool DocumentBuilder::flushRun() {
  if (runText_.isEmpty()) return true;
  const bool ok = addRun({runText_, format(runStyle_)});
  runText_.clear();
  return ok;
}

bool DocumentBuilder::addRun(Run run) {
  if (++runs_ > kMaxRuns) return fail(ErrorCode::TooManyRuns);
  paragraph_.runs.push_back(std::move(run));
  return true;
}

// Articles switch among a handful of styles; sharing their formats keeps one
// copy of each instead of one per run.
QTextCharFormat DocumentBuilder::format(const CharStyle& style) {
  for (auto it = formats_.rbegin(); it != formats_.rend(); ++it)
    if (it->first == style) return it->second;
  if (formats_.size() >= kFormatCacheSize) formats_.erase(formats_.begin());
  formats_.emplace_back(style, charFormat(style, fonts_, colors_));
  return formats_.back().second;
}

bool DocumentBuilder::endParagraph(const ParaStyle& para, const CharStyle& mark, bool intoCell) {
  if (!flushRun()) return false;
  if (++paragraphs_ > kMaxParagraphs) return fail(ErrorCode::TooManyParagraphs);
  if (!(para == lastPara_) || !lastParaFormat_.isValid()) {
    lastPara_ = para;
    lastParaFormat_ = blockFormat(para);
  }
  paragraph_.format = lastParaFormat_;
  paragraph_.markFormat = format(mark);
  if (intoCell) {
    cell_.paragraphs.push_back(std::move(paragraph_));
  } else {
    if (tableActive() && !closeTable()) return false;
    model_.items.emplace_back(std::move(paragraph_));
  }
  paragraph_ = Paragraph{};
  return true;
}

bool DocumentBuilder::tableActive() const {
  return !table_.rows.empty() || !row_.cells.empty() || !cell_.paragraphs.empty();
}

bool DocumentBuilder::endCell(const ParaStyle& para, const CharStyle& mark) {
  if (!endParagraph(para, mark, true)) return false;
  if (int(row_.cells.size()) < kMaxTableColumns) {
    row_.cells.push_back(std::move(cell_));
  } else {
    auto& last = row_.cells.back().paragraphs;
    std::move(cell_.paragraphs.begin(), cell_.paragraphs.end(), std::back_inserter(last));
  }
  cell_ = Cell{};
  return true;
}

bool DocumentBuilder::endRow(const ParaStyle& para, const CharStyle& mark) {
  if ((!runText_.isEmpty() || !paragraph_.runs.empty() || !cell_.paragraphs.empty()) && !endCell(para, mark))
    return false;
  // The table grows to rows x widest row; counted as it grows, so a file of
  // empty rows cannot outrun the limit before its table ends.
  tableColumns_ = std::max(tableColumns_, std::max<qsizetype>(1, qsizetype(row_.cells.size())));
  if (tableCells_ + tableColumns_ * qsizetype(table_.rows.size() + 1) > kMaxTableCells)
    return fail(ErrorCode::TooManyCells);
  row_.rightEdges = rowEdges_;
  table_.rows.push_back(std::move(row_));
  table_.borders = table_.borders || rowBorders_;
  row_ = Row{};
  return true;
}

bool DocumentBuilder::closeTable() {
  if (!cell_.paragraphs.empty()) {
    row_.cells.push_back(std::move(cell_));
    cell_ = Cell{};
  }
  if (!row_.cells.empty() && !endRow(lastPara_, runStyle_)) return false;
  tableCells_ += tableColumns_ * qsizetype(table_.rows.size());
  tableColumns_ = 0;
  if (!table_.rows.empty()) model_.items.emplace_back(std::move(table_));
  table_ = Table{};
  return true;
}

bool DocumentBuilder::finish(const ParaStyle& para, const CharStyle& mark) {
  if ((!runText_.isEmpty() || !paragraph_.runs.empty()) && !endParagraph(para, mark, para.inTable)) return false;
  return !tableActive() || closeTable();
}

void DocumentBuilder::defineRow() {
  rowEdges_.clear();
  rowBorders_ = false;
}

void DocumentBuilder::addCellEdge(int twips) {
  if (int(rowEdges_.size()) < kMaxTableColumns) rowEdges_.push_back(twips);
}

}  // namespace richtext::detail
