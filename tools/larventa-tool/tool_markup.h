#pragma once
// The course's article markup (course/README.md) into rich text as the course's
// articles are kept: Windows-1251 with the Russian character set, bullets as
// word processors write them (a Symbol-font \'b7 with its list text).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace larventa_tool {

struct MarkupResult {
  QByteArray rtf;
  QStringList errors;          // "LINE: what is wrong", in line order
  std::vector<int> figures;    // [рис. N] in the order first mentioned
  QString title;
  QString plainText;           // the words a reader reads (no code, keys or listings), for spelling
};

// `picture` loads a picture named by [img: NAME] (PNG bytes, empty when absent).
MarkupResult buildArticle(const QString& source, const std::function<QByteArray(const QString&)>& picture);

}  // namespace larventa_tool
