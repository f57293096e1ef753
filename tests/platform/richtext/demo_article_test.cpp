// The content generator's demo articles are the rich text the reader is
// built for; each must carry every feature so that every article exercises it.
#include "platform/richtext/rtf_reader.h"
#include "tools/larventa-tool/tool_rtf_writer.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QRegularExpression>
#include <QTextDocument>

namespace {

TEST(DemoArticle, WrittenAsWordProcessorsDid) {
  for (int variant = 0; variant < 4; ++variant) {
    SCOPED_TRACE(variant);
    const QByteArray rtf = larventa_tool::demoArticle(QStringLiteral("ФОРМУЛЫ"), QStringLiteral("Ссылки"), variant);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1251"));
    EXPECT_TRUE(rtf.contains("\\fcharset204"));
    EXPECT_TRUE(rtf.contains("\\'d4\\'ce\\'d0\\'cc\\'d3\\'cb\\'db")) << "the title as Windows-1251 escapes";
    EXPECT_TRUE(std::all_of(rtf.begin(), rtf.end(), [](char c) { return c > 0 && c < 0x7F; })) << "7-bit only";
    EXPECT_GT(rtf.size(), 2000);
    EXPECT_LT(rtf.size(), 16000);

    QTextDocument doc;
    ASSERT_FALSE(richtext::load(rtf, doc));
    const QStringList lines = richtext::plainText(doc).split(u'\n');
    ASSERT_GT(lines.size(), 10);
    EXPECT_EQ(lines[0], QStringLiteral("ФОРМУЛЫ"));
    const QTextBlock title = doc.firstBlock();
    EXPECT_EQ(title.blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_TRUE(title.charFormat().font().bold() || QTextCursor(title).charFormat().font().bold());
    EXPECT_GT(title.begin().fragment().charFormat().fontPointSize(), 12);
    EXPECT_TRUE(lines.contains(QStringLiteral("Клавиши\tДействие")));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith(u"•\t"); }));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith(u"1.\t"); }));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith(u"[picture "); }));

    bool coloured = false;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
      for (auto it = b.begin(); !it.atEnd(); ++it)
        coloured = coloured || it.fragment().charFormat().hasProperty(QTextFormat::ForegroundBrush);
    EXPECT_TRUE(coloured);
  }
  EXPECT_NE(larventa_tool::demoArticle("T", "t", 0), larventa_tool::demoArticle("T", "t", 1));
}

TEST(DemoArticle, OfSizeAndItsHtml) {
  for (const qsizetype size : {qsizetype(30 * 1024), qsizetype(300 * 1024)}) {
    SCOPED_TRACE(size);
    const QByteArray rtf = larventa_tool::demoArticleOfSize(size, 1);
    EXPECT_GE(rtf.size(), size);
    EXPECT_LT(rtf.size(), size * 3 / 2);
    QTextDocument fromRtf, fromHtml;
    ASSERT_FALSE(richtext::load(rtf, fromRtf));
    fromHtml.setHtml(larventa_tool::demoArticleHtmlOfSize(size, 1));
    // The same words either way; only list numbers are text in one and
    // list markup in the other.
    auto words = [](const QTextDocument& d) {
      static const QRegularExpression kLetters(QStringLiteral("[^\\p{L}]+"));
      return d.toPlainText().split(kLetters, Qt::SkipEmptyParts);
    };
    EXPECT_EQ(words(fromRtf), words(fromHtml));
  }
}

}  // namespace
