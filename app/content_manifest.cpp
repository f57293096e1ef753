#include "app/content_manifest.h"

#include "app/start_window.h"
#include "chrome/cues.h"
#include "sections/environment/catalogue.h"
#include "sections/examples/catalogue.h"
#include "sections/lessons/catalogue.h"
#include "sections/macros/macros_window.h"
#include "sections/techniques/catalogue.h"

#include <QSet>
#include <array>

namespace app {

namespace {

// The folders the function examples write into.
constexpr std::array<const char*, 8> kWritableFolders{{
    "doc\\prim\\prim1\\oper", "doc\\prim\\prim1\\post", "doc\\prim\\prim2\\oper", "doc\\prim\\prim2\\post",
    "doc\\prim\\prim3\\oper", "doc\\prim\\prim3\\post", "doc\\prim\\prim4\\oper", "doc\\prim\\prim4\\post",
}};

}  // namespace

std::vector<ContentEntry> contentManifest() {
  std::vector<ContentEntry> entries;
  QSet<QString> seen;
  auto add = [&](ContentEntry entry) {
    const QString key = entry.path.toLower();
    if (seen.contains(key)) return;
    seen.insert(key);
    entries.push_back(std::move(entry));
  };
  for (const StartPicture& picture : startPictures()) {
    const QString path = QString::fromUtf8(picture.file);
    add({path, path.endsWith(QLatin1String(".ico")) ? ContentKind::Icon : ContentKind::Bitmap,
         path.section(QLatin1Char('\\'), -1), QSize(picture.demoWidth, picture.demoHeight)});
  }
  add({QStringLiteral("xmages\\logo\\1.ico"), ContentKind::Icon, QStringLiteral("1"), QSize(48, 48)});
  for (const chrome::CuePlayerRow& cue : chrome::cuePlayers())
    add({QString::fromUtf8(cue.file), ContentKind::Wave, QString::fromUtf8(cue.file).section(QLatin1Char('/'), -1), {}});
  add({QStringLiteral("doc\\topic\\logo.rtf"), ContentKind::RichText, QStringLiteral("Добро пожаловать в курс"), {}});
  for (const environment::ArticleRow& article : environment::articles())
    add({QString::fromUtf8(article.file), ContentKind::RichText, QString::fromUtf8(article.title), {}});
  for (const environment::IllustrationRow& picture : environment::illustrations())
    add({QString::fromUtf8(picture.row.bitmap), ContentKind::Bitmap, QString::fromUtf8(picture.row.caption),
         QSize(picture.row.imageWidth, picture.row.imageHeight)});
  for (const common::ReaderTopic& topic : techniques::topics())
    add({techniques::articlePath(topic.index), ContentKind::RichText, QString::fromUtf8(topic.title), {}});
  for (const techniques::ListTable* list : {&techniques::listI(), &techniques::listII()})
    for (const techniques::LabWorkRow& lab : list->labWorks)
      add({QString::fromUtf8(lab.file), ContentKind::RichText, QStringLiteral("Лабораторная работа %1").arg(lab.group), {}});
  for (const techniques::PictureRow& row : techniques::pictureRows()) {
    const viewers::Illustration picture = techniques::illustrationOf(row);
    add({picture.bitmap, ContentKind::Bitmap, picture.caption, QSize(picture.imageWidth, picture.imageHeight)});
  }
  for (const common::ReaderTopic& lesson : lessons::lessonRows())
    add({lessons::articlePath(lesson.index), ContentKind::RichText, QString::fromUtf8(lesson.title), {}});
  for (const lessons::PictureRow& row : lessons::pictureRows()) {
    const viewers::Illustration picture = lessons::illustrationOf(row);
    add({picture.bitmap, ContentKind::Bitmap, picture.caption, QSize(picture.imageWidth, picture.imageHeight)});
  }
  for (const common::ArticleRow& article : macros::articles())
    add({QString::fromUtf8(article.file), ContentKind::RichText, QString::fromUtf8(article.title), {}});
  for (const common::ArticleIllustration& picture : macros::illustrations())
    add({QString::fromUtf8(picture.row.bitmap), ContentKind::Bitmap, QString::fromUtf8(picture.row.caption),
         QSize(picture.row.imageWidth, picture.row.imageHeight)});
  // The blank workbook every example starts from.
  add({QString::fromUtf8(examples::kBlankWorkbook), ContentKind::Workbook, {}, {}});
  for (const examples::ExampleRow& example : examples::rows()) {
    const QString title = QString::fromUtf8(example.title);
    add({examples::articleFile(example.k), ContentKind::RichText, title, {}});
    add({examples::sampleFile(example.k), ContentKind::Workbook, title, {}});
    for (const viewers::Illustration& picture : {examples::functionPicture(example.k), examples::viewPicture(example.k)})
      add({picture.bitmap, ContentKind::Bitmap, picture.caption.trimmed(), QSize(picture.imageWidth, picture.imageHeight)});
  }
  for (const char* folder : kWritableFolders) add({QString::fromUtf8(folder), ContentKind::Folder, {}, {}});
  return entries;
}

}  // namespace app
