// Each limit of rtf_limits.h, just below and just beyond it.
#include "platform/richtext/rtf_limits.h"
#include "platform/richtext/rtf_reader.h"

#include <gtest/gtest.h>

#include <QTextDocument>

namespace {

std::optional<richtext::LoadError> loadInto(const QByteArray& bytes, QTextDocument& doc) {
  return richtext::load(bytes, doc);
}

QByteArray nested(int depth) {
  return "{\\rtf1 " + QByteArray(depth - 1, '{') + "x" + QByteArray(depth - 1, '}') + "}";
}

TEST(RtfLimits, GroupDepth) {
  QTextDocument doc;
  EXPECT_FALSE(loadInto(nested(richtext::kMaxGroupDepth), doc));
  EXPECT_EQ(richtext::plainText(doc), "x");
  const auto error = loadInto(nested(richtext::kMaxGroupDepth + 1), doc);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->offset, 7 + richtext::kMaxGroupDepth - 1);
  EXPECT_EQ(richtext::plainText(doc), "x");
}

TEST(RtfLimits, ParagraphCount) {
  QByteArray many = "{\\rtf1 ";
  for (qsizetype i = 0; i < richtext::kMaxParagraphs; ++i) many += "\\par ";
  QTextDocument doc;
  EXPECT_FALSE(loadInto(many + "}", doc));
  EXPECT_TRUE(loadInto(many + "\\par}", doc));
  EXPECT_TRUE(loadInto(QByteArray(richtext::kMaxParagraphs, '\n'), doc)) << "plain text has the same bound";
}

TEST(RtfLimits, TableCells) {
  const QByteArray row = "\\trowd\\cellx100\\cellx200\\intbl a\\cell b\\cell\\row";
  const qsizetype rows = richtext::kMaxTableCells / 2;
  QTextDocument doc;
  EXPECT_FALSE(loadInto("{\\rtf1 " + row.repeated(rows) + "}", doc));
  EXPECT_TRUE(loadInto("{\\rtf1 " + row.repeated(rows + 1) + "}", doc));
}

TEST(RtfLimits, EmptyRowsCountAsCells) {
  QTextDocument doc;
  const QByteArray rows = QByteArray("\\row ").repeated(richtext::kMaxTableCells);
  EXPECT_FALSE(loadInto("{\\rtf1 " + rows + "}", doc));
  const auto error = loadInto("{\\rtf1 " + rows + "\\row }", doc);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->offset, 7 + rows.size() + 5);
}

TEST(RtfLimits, FormattedRuns) {
  const QByteArray run = "{\\b a}{\\i b}";
  QTextDocument doc;
  EXPECT_FALSE(loadInto("{\\rtf1 " + run.repeated(richtext::kMaxRuns / 2) + "}", doc));
  EXPECT_TRUE(loadInto("{\\rtf1 " + run.repeated(richtext::kMaxRuns / 2) + "x}", doc));
}

TEST(RtfLimits, ColumnsPerRow) {
  QByteArray row = "{\\rtf1\\trowd\\intbl ";
  for (int c = 0; c < richtext::kMaxTableColumns + 3; ++c) row += QByteArray::number(c) + "\\cell ";
  QTextDocument doc;
  ASSERT_FALSE(loadInto(row + "\\row}", doc));
  const QStringList cells = richtext::plainText(doc).split('\n').at(1).split('\t');
  ASSERT_EQ(cells.size(), richtext::kMaxTableColumns);
  EXPECT_EQ(cells.last(), QStringLiteral("63 64 65 66")) << "the surplus joins the last cell";
}

TEST(RtfLimits, InputSize) {
  QTextDocument doc;
  QByteArray big(richtext::kMaxInputBytes + 1, 'a');
  EXPECT_TRUE(loadInto(big, doc));
  big.replace(0, 6, "{\\rtf1");
  EXPECT_TRUE(loadInto(big, doc));
}

TEST(RtfLimits, PictureData) {
  QTextDocument doc;
  const QByteArray data(richtext::kMaxPictureBytes + 1, 'f');
  ASSERT_FALSE(loadInto("{\\rtf1{\\pict\\pngblip\\picwgoal150\\pichgoal150\\bin" + QByteArray::number(data.size()) +
                            " " + data + "}}",
                        doc));
  EXPECT_EQ(richtext::plainText(doc), "[picture 10x10]") << "oversized data is a frame";
}

TEST(RtfLimits, TableEntries) {
  QByteArray colours = "{\\rtf1{\\colortbl ;";
  for (int i = 0; i < richtext::kMaxTableEntries + 10; ++i) colours += "\\red1;";
  QTextDocument doc;
  EXPECT_FALSE(loadInto(colours + "}\\cf99999 x}", doc));
  EXPECT_EQ(richtext::plainText(doc), "x");
}

}  // namespace
