#pragma once
// Demo articles for the content generator, written as rich text the way the
// Windows word processors of 2008 wrote Russian articles: Windows-1251 text
// as \'xx escapes, a centred bold heading, a coloured word, a bulleted and a
// numbered list with their list text, a table of keys and a PNG picture.
// Every demo article therefore exercises the whole reader.
#include <QByteArray>
#include <QString>

namespace larventa_tool {

// A few kilobytes; `variant` picks the sentences, keys, colours and picture.
QByteArray demoArticle(const QString& title, const QString& topic, int variant);

// An article of at least `bytes` bytes of rich text, for benchmarks.
QByteArray demoArticleOfSize(qsizetype bytes, int variant);

// The same article as demoArticleOfSize, written as HTML, and its pictures as
// (name, PNG bytes) pairs the HTML refers to by name.
QString demoArticleHtmlOfSize(qsizetype bytes, int variant, QList<QPair<QString, QByteArray>>* pictures = nullptr);

}  // namespace larventa_tool
