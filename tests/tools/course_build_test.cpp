// The two builders behind `content build`: the article markup into rich text
// that the course's reader shows, and the workbook sources into workbooks
// computed by the engine; each refuses a bad source with its line.
#include "platform/vcl/rich_text_load.h"
#include "tools/larventa-tool/tool_book.h"
#include "tools/larventa-tool/tool_markup.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>

namespace {

using larventa_tool::buildArticle;
using larventa_tool::buildBook;

QByteArray noPicture(const QString&) { return {}; }

TEST(CourseMarkup, EveryConstructReachesTheReader) {
  const QString source = QStringLiteral(
      "# Заголовок статьи\n\n"
      "Абзац с **жирным**, *курсивом*, формулой `=ОКРУГЛ(A2;1)` и клавишами [[Ctrl+S]] [рис. 1].\n"
      "Вторая строка того же абзаца, звёздочка \\* и стрелка →.\n\n"
      "## Раздел\n\n"
      "- первый пункт\n  продолжение пункта\n- второй пункт [рис. 2]\n\n"
      "1. шаг один\n2. шаг два\n\n"
      "| Клавиши | Действие |\n|---|---|\n| [[F2]] | Правка |\n\n"
      "> В LibreOffice Calc иначе.\n\n"
      "```\nSub Привет()\n\n  MsgBox \"Привет\"\nEnd Sub\n```\n");
  const larventa_tool::MarkupResult article = buildArticle(source, noPicture);
  EXPECT_TRUE(article.errors.isEmpty()) << article.errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(article.title, QStringLiteral("Заголовок статьи"));
  EXPECT_EQ(article.figures, (std::vector<int>{1, 2}));
  // Windows-1251 with the Russian character set; bullets as word processors write them.
  EXPECT_TRUE(article.rtf.contains("\\ansicpg1251"));
  EXPECT_TRUE(article.rtf.contains("{\\pntext\\f2\\'B7\\tab}"));
  EXPECT_TRUE(article.rtf.contains("\\u8594?"));  // → has no Windows-1251 code
  QTextDocument document;
  ASSERT_TRUE(vcl::loadRichText(article.rtf, document));
  const QString text = document.toPlainText();
  for (const char* expected : {"Заголовок статьи", "=ОКРУГЛ(A2;1)", "Ctrl+S", "(рис. 1)", "звёздочка * и стрелка →",
                               "продолжение пункта", "шаг два", "Правка", "В LibreOffice Calc иначе.", "MsgBox \"Привет\""})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
  // What a pupil reads is spell-checked; formulas, keys and listings are not.
  EXPECT_TRUE(article.plainText.contains(QStringLiteral("курсивом")));
  EXPECT_FALSE(article.plainText.contains(QStringLiteral("ОКРУГЛ")));
  EXPECT_FALSE(article.plainText.contains(QStringLiteral("MsgBox")));
}

TEST(CourseMarkup, ABadSourceNamesItsLine) {
  struct Case {
    const char* source;
    const char* error;
  };
  const Case cases[] = {
      {"Текст без заголовка.\n", "1: no title"},
      {"# Т\n\nАбзац с **жирным.\n", "3: ** not closed"},
      {"# Т\n\n1. один\n3. три\n", "4: item 3 where 2 was expected"},
      {"# Т\n\n| a | b |\n| c |\n", "4: 1 cells where the header has 2"},
      {"# Т\n\n```\nкод\n", "3: listing not closed"},
      {"# Т\n\nСм. [рис. x].\n", "3: a figure reference is [рис. N]"},
      {"# Т\n\n[img: нет.png]\n", "3: no picture нет.png"},
      {"# Т\n\n# Второй\n", "3: the title must be the first block"},
  };
  for (const Case& c : cases) {
    const larventa_tool::MarkupResult article = buildArticle(QString::fromUtf8(c.source), noPicture);
    ASSERT_FALSE(article.errors.isEmpty()) << c.source;
    EXPECT_TRUE(article.errors.front().startsWith(QString::fromUtf8(c.error))) << article.errors.front().toStdString();
  }
}

TEST(CourseBook, CellsAreComputedAndStyled) {
  const larventa_tool::BookResult book = buildBook(QStringLiteral(
      "# Пример\n"
      "sheet Цены\n"
      "A1: Товар\nB1: Цена\nA2: Хлеб\nB2: 2,5\nB3: =ОКРУГЛ(B2;0)\nC3: '=ОКРУГЛ(B2;0)\n"
      "bold A1:B1\nfill A1:B1 #DDEBF7\nformat B2 0,00\nwidth A 14\nmerge A5:B5\nborder A1:B3\n"
      "sheet Второй\nA1: =Цены!B3*2\n"));
  ASSERT_TRUE(book.errors.isEmpty()) << book.errors.join(QLatin1Char('\n')).toStdString();
  ASSERT_TRUE(book.document);
  const sheet::book::Document& doc = *book.document;
  ASSERT_EQ(doc.sheetCount(), 2);
  EXPECT_EQ(doc.sheetName(0), QStringLiteral("Цены"));
  EXPECT_EQ(doc.displayed(0, 2, 1), QStringLiteral("3"));
  EXPECT_EQ(doc.displayed(0, 2, 2), QStringLiteral("=ОКРУГЛ(B2;0)"));  // text, shown as typed
  EXPECT_EQ(doc.displayed(0, 1, 1), QStringLiteral("2,50"));
  EXPECT_TRUE(doc.format(0, 0, 0).bold);
  EXPECT_TRUE(doc.format(0, 0, 1).filled);
  EXPECT_EQ(doc.format(0, 0, 1).fillColor, qRgb(0xDD, 0xEB, 0xF7));
  EXPECT_FALSE(doc.format(0, 1, 0).bold);
  EXPECT_EQ(doc.merges(0).size(), 1u);
  EXPECT_GT(doc.columnWidth(0, 0), doc.columnWidth(0, 1));
}

TEST(CourseBook, ABadSourceNamesItsLine) {
  const larventa_tool::BookResult book =
      buildBook(QStringLiteral("A1: 1\nB1: =СУММ(A1;\nbold Z\nfill A1 красный\nwidth A\nпросто текст\n"));
  const QStringList expected{QStringLiteral("3: "), QStringLiteral("4: a colour is #RRGGBB"), QStringLiteral("5: width"),
                             QStringLiteral("6: unknown"), QStringLiteral("2: ")};
  ASSERT_EQ(book.errors.size(), expected.size()) << book.errors.join(QLatin1Char('\n')).toStdString();
  for (int i = 0; i < expected.size(); ++i) EXPECT_TRUE(book.errors[i].startsWith(expected[i])) << book.errors[i].toStdString();
}

TEST(CourseBook, NumberFormatsInTheFilesNotation) {
  const std::pair<const char*, const char*> cases[] = {
      {"0,00", "0.00"}, {"# ##0", "#,##0"}, {"# ##0,00 \"р.\"", "#,##0.00 \"р.\""}, {"0%", "0%"},
      {"0,0%", "0.0%"}, {"ДД.ММ.ГГГГ", "dd.mm.yyyy"},
  };
  for (const auto& [russian, file] : cases)
    EXPECT_EQ(larventa_tool::fileFormatCode(QString::fromUtf8(russian)), QString::fromUtf8(file)) << russian;
}

}  // namespace
