// content build DIR [--text FILE]: the course's content tree from its sources
// in course/ (course/README.md). Every file of the manifest is written: from
// its source where the course has one (articles, workbooks, figures drawn
// from workbook sources), from the catalogues otherwise (the drawn
// illustrations of Excel's windows, icons, sounds, the empty working folders).
// The examples' pictures are made from their samples and the engine's
// function help. A source that does not build stops the build with
// "FILE:LINE: what is wrong". --text writes the words of each article as
// "SOURCE<TAB>words" lines, a paragraph a line, for the spelling check.
#include "app/content_manifest.h"
#include "content/embedded_workbook.h"
#include "platform/sheet/function_help.h"
#include "platform/sheet/translation.h"
#include "platform/sheet/view/sheet_view.h"
#include "platform/vcl/file_access.h"
#include "sections/environment/catalogue.h"
#include "sections/examples/catalogue.h"
#include "sections/lessons/catalogue.h"
#include "sections/macros/macros_window.h"
#include "sections/techniques/catalogue.h"
#include "tools/larventa-tool/command.h"
#include "tools/larventa-tool/tool_book.h"
#include "tools/larventa-tool/tool_content.h"
#include "tools/larventa-tool/tool_markup.h"
#include "tools/larventa-tool/tool_pictures.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSet>

namespace larventa_tool {

namespace {

QString courseDir() { return QStringLiteral(LARVENTA_COURSE_DIR); }

QString slashes(const QString& path) { return QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')); }

// The source of a content path, by its kind: .txt, .book or .table.
QString sourceOf(const app::ContentEntry& entry) {
  const QString path = slashes(entry.path);
  switch (entry.kind) {
    case app::ContentKind::RichText: return path.chopped(4) + QStringLiteral(".txt");
    case app::ContentKind::Workbook: return path + QStringLiteral(".book");
    case app::ContentKind::Bitmap: return path.chopped(4) + QStringLiteral(".table");
    default: return {};
  }
}

// How many figures each article walks through ([рис. 1] .. [рис. N]).
QHash<QString, int> figureCounts() {
  QHash<QString, int> counts;
  for (const common::ReaderTopic& topic : techniques::topics())
    counts[techniques::articlePath(topic.index)] = topic.pictures;
  for (const common::ReaderTopic& lesson : lessons::lessonRows())
    counts[lessons::articlePath(lesson.index)] = lesson.pictures;
  for (const common::ArticleRow& article : environment::articles()) {
    int n = 0;
    for (const common::ArticleIllustration& row : environment::illustrations())
      n += &environment::articles()[row.article - 1] == &article;
    counts[QString::fromUtf8(article.file)] = n;
  }
  for (const common::ArticleRow& article : macros::articles())
    counts[QString::fromUtf8(article.file)] = article.pictures ? 6 : 0;
  return counts;
}

QByteArray bitmapOf(const QImage& image) { return encoded(image.convertToFormat(QImage::Format_RGB32), "BMP"); }

// The first sheet as the course's sheet view draws it, at the picture's size.
QImage drawSheet(sheet::book::Document* document, QSize size) {
  sheet::view::SheetView view;
  view.setAttribute(Qt::WA_DontShowOnScreen);
  view.setDocument(document);
  view.setInteractive(false);
  view.resize(size);
  view.show();
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  view.render(&image);
  view.setDocument(nullptr);
  return image;
}

// The window of a function's arguments, as the spreadsheet shows it while
// the pupil fills a formula in: the function, each argument with its name,
// the value in the sample and its meaning, the result.
QImage drawFunctionWindow(QSize size, const sheet::FunctionHelp* help, const QString& formula, const QString& result,
                          const QStringList& values) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(QColor(212, 208, 200));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(12);
  p.setFont(font);
  const QRect frame = image.rect().adjusted(0, 0, -1, -1);
  p.fillRect(QRect(0, 0, size.width(), 22), QColor(10, 36, 106));
  p.setPen(Qt::white);
  QFont bold = font;
  bold.setBold(true);
  p.setFont(bold);
  p.drawText(QRect(6, 0, size.width() - 12, 22), Qt::AlignVCenter, QStringLiteral("Аргументы функции"));
  p.setPen(QColor(128, 128, 128));
  p.drawRect(frame);
  const QString name = help ? QString::fromUtf8(help->russian) : QStringLiteral("?");
  int y = 30;
  p.setPen(Qt::black);
  p.drawText(QRect(10, y, size.width() - 20, 18), Qt::AlignVCenter, name);
  y += 24;
  p.setFont(font);
  const int nameWidth = 130, boxLeft = 10 + nameWidth, boxWidth = std::max(80, size.width() / 2 - 60);
  const auto arguments = help ? help->arguments : std::span<const sheet::ArgumentHelp>{};
  for (size_t i = 0; i < arguments.size() && y + 20 < size.height() - 70; ++i) {
    p.setPen(Qt::black);
    QFont argumentFont = font;
    argumentFont.setBold(i == 0);
    p.setFont(argumentFont);
    p.drawText(QRect(10, y, nameWidth - 6, 18), Qt::AlignVCenter | Qt::AlignRight,
               QString::fromUtf8(arguments[i].name).replace(QLatin1Char('_'), QLatin1Char('_')));
    p.setFont(font);
    p.fillRect(QRect(boxLeft, y, boxWidth, 18), Qt::white);
    p.setPen(QColor(128, 128, 128));
    p.drawRect(QRect(boxLeft, y, boxWidth, 18));
    p.setPen(Qt::black);
    p.drawText(QRect(boxLeft + 4, y, boxWidth - 8, 18), Qt::AlignVCenter, i < size_t(values.size()) ? values[int(i)] : QString());
    y += 24;
  }
  p.setPen(QColor(80, 80, 80));
  p.drawText(QRect(boxLeft, y, size.width() - boxLeft - 10, 18), Qt::AlignVCenter, QStringLiteral("= ") + result);
  y += 26;
  const QRect descriptionArea(10, y, size.width() - 20, size.height() - y - 34);
  QString description = help ? QString::fromUtf8(help->description) : QString();
  if (help && !arguments.empty())
    description += QStringLiteral("\n\n%1: %2").arg(QString::fromUtf8(arguments[0].name), QString::fromUtf8(arguments[0].description));
  p.setPen(Qt::black);
  p.drawText(descriptionArea, Qt::TextWordWrap, description);
  p.drawText(QRect(10, size.height() - 28, size.width() - 20, 20), Qt::AlignVCenter,
             QStringLiteral("Значение: ") + result + QStringLiteral("     ") + formula);
  return image;
}

// The first formula of the sample that calls the example's function, its
// arguments as the pupil typed them and its result.
struct Case {
  QString formula, result;
  QStringList values;
  const sheet::FunctionHelp* help = nullptr;
};

Case sampleCase(const sheet::book::Document& document, const QString& title) {
  Case found;
  // The title names the function in quotes: ПРИМЕР 1:04 ФУНКЦИЯ "ОКРУГЛ".
  const QString russian = title.section(QLatin1Char('"'), 1, 1);
  for (const sheet::FunctionHelp& help : sheet::functionHelps())
    if (QString::fromUtf8(help.russian) == russian) found.help = &help;
  document.forEachFilledCell([&](int sheet, int row, int col) {
    if (!found.formula.isEmpty() || sheet != 0) return;
    const QString content = document.content(sheet, row, col);
    if (!content.startsWith(QLatin1Char('=') + russian + QLatin1Char('('))) return;
    found.formula = content;
    found.result = document.displayed(sheet, row, col);
    const QString inner = content.mid(russian.size() + 2).chopped(content.endsWith(QLatin1Char(')')) ? 1 : 0);
    // Arguments as written; a reference shows its cell's value, as the window does.
    for (const QString& part : inner.split(QLatin1Char(';'))) {
      int32_t r = 0, c = 0;
      uint8_t abs = 0;
      if (sheet::parseCellName(part.trimmed(), &r, &c, &abs))
        found.values << QStringLiteral("%1 = %2").arg(part.trimmed(), document.displayed(0, r, c));
      else
        found.values << part.trimmed();
    }
  });
  return found;
}

bool isExamplePicture(const QString& path) {
  return path.startsWith(QLatin1String("doc\\prim\\")) && path.contains(QLatin1String("\\picture\\"));
}

int build(const QStringList& args) {
  QStringList rest = args;
  QString textFile;
  if (const qsizetype at = rest.indexOf(QStringLiteral("--text")); at >= 0 && at + 1 < rest.size()) {
    textFile = rest[at + 1];
    rest.remove(at, 2);
  }
  if (rest.size() != 1) {
    err(QStringLiteral("usage: larventa-tool content build DIR [--text FILE]"));
    return 2;
  }
  const QString root = rest[0];
  const QDir course(courseDir());
  const QHash<QString, int> figures = figureCounts();
  QSet<QString> used;
  QStringList errors;
  QByteArray words;
  int fromSources = 0, generated = 0;
  std::map<QString, std::unique_ptr<sheet::book::Document>> samples;  // by sample path

  // An output newer than its sources and than this tool is left as it is, so
  // that a build of unchanged sources costs little.
  const QDateTime toolTime = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
  auto fresh = [&](const QString& path, const QStringList& sources) {
    const QFileInfo output(QDir(root).filePath(slashes(path)));
    if (!output.exists() || output.lastModified() < toolTime) return false;
    for (const QString& relative : sources)
      if (QFileInfo(course.filePath(relative)).lastModified() > output.lastModified()) return false;
    return true;
  };
  auto readSource = [&](const QString& relative) -> std::optional<QString> {
    QFile file(course.filePath(relative));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    used.insert(relative);
    return QString::fromUtf8(file.readAll());
  };
  auto report = [&](const QString& relative, const QStringList& problems) {
    for (const QString& problem : problems) errors << QStringLiteral("course/%1:%2").arg(relative, problem);
  };
  auto write = [&](const QString& path, const QByteArray& bytes) {
    const QString file = QDir(root).filePath(slashes(path));
    QDir().mkpath(QFileInfo(file).path());
    const vcl::WriteOutcome outcome = vcl::writeFileSafely(QFileInfo(file).absoluteFilePath(), {bytes});
    if (!outcome.ok()) errors << QStringLiteral("%1: %2").arg(file, outcome.reason);
  };

  const std::vector<app::ContentEntry> manifest = app::contentManifest();
  for (const app::ContentEntry& entry : manifest) {
    const QString relative = sourceOf(entry);
    const std::optional<QString> source = relative.isEmpty() ? std::nullopt : readSource(relative);
    if (!source && entry.kind == app::ContentKind::Bitmap && !isExamplePicture(entry.path)) {
      // A figure of Excel's own windows: its number and caption over a quiet sketch.
      if (!fresh(entry.path, {})) write(entry.path, figureBitmap(drawFigure(entry.caption, entry.size)));
      ++generated;
      continue;
    }
    if (!source) {
      // Example pictures come from the samples, below; the rest from the catalogues.
      if (fresh(entry.path, {})) {
        ++generated;
        continue;
      }
      QString why;
      QDir().mkpath(QFileInfo(QDir(root).filePath(slashes(entry.path))).path());
      if (!writeContentEntry(entry, QDir(root).filePath(slashes(entry.path)), why)) errors << entry.path + QStringLiteral(": ") + why;
      ++generated;
      continue;
    }
    ++fromSources;
    // Unchanged articles and figures are not built again (the words of an
    // article are wanted only from a whole build).
    if (entry.kind != app::ContentKind::Workbook && textFile.isEmpty() && fresh(entry.path, {relative})) continue;
    if (entry.kind == app::ContentKind::RichText) {
      MarkupResult article = buildArticle(*source, [&](const QString& name) {
        QFile picture(course.filePath(QStringLiteral("images/") + name));
        return picture.open(QIODevice::ReadOnly) ? picture.readAll() : QByteArray();
      });
      QStringList problems = article.errors;
      const int expected = figures.value(entry.path, 0);
      std::vector<int> inOrder(expected);
      for (int n = 0; n < expected; ++n) inOrder[n] = n + 1;
      if (article.figures != inOrder) {
        QStringList seen;
        for (int n : article.figures) seen << QString::number(n);
        problems << QStringLiteral("1: figures referred to in the order %1, the article has %2 (1 to %2, in order)")
                        .arg(seen.isEmpty() ? QStringLiteral("none") : seen.join(QLatin1Char(' ')))
                        .arg(expected);
      }
      for (const char* placeholder : {"TODO", "XXX", "???", "Lorem"})
        if (source->contains(QLatin1String(placeholder))) problems << QStringLiteral("1: placeholder %1 left").arg(placeholder);
      report(relative, problems);
      write(entry.path, article.rtf);
      for (const QString& line : article.plainText.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        words += (relative + QLatin1Char('\t') + line + QLatin1Char('\n')).toUtf8();
    } else {
      BookResult book = buildBook(*source);
      report(relative, book.errors);
      if (!book.document) continue;
      if (entry.kind == app::ContentKind::Workbook) {
        write(entry.path, content::makeWorkbookStreamFile(book.xlsx));
        samples[entry.path] = std::move(book.document);
      } else {
        write(entry.path, bitmapOf(drawSheet(book.document.get(), entry.size)));
      }
    }
  }
  // The examples' pictures: the finished sample as the sheet view draws it,
  // and the window of the function's arguments for its first case.
  for (const examples::ExampleRow& row : examples::rows()) {
    auto sample = samples.find(examples::sampleFile(row.k));
    if (sample == samples.end()) continue;
    const QString source = sourceOf({examples::sampleFile(row.k), app::ContentKind::Workbook, {}, {}});
    if (fresh(examples::viewPicture(row.k).bitmap, {source}) && fresh(examples::functionPicture(row.k).bitmap, {source}))
      continue;
    const viewers::Illustration view = examples::viewPicture(row.k);
    write(view.bitmap, bitmapOf(drawSheet(sample->second.get(), {view.imageWidth, view.imageHeight})));
    const viewers::Illustration function = examples::functionPicture(row.k);
    const Case example = sampleCase(*sample->second, QString::fromUtf8(row.title));
    if (!example.help) errors << QStringLiteral("%1: no help for the function of %2").arg(examples::sampleFile(row.k), examples::tag(row.k));
    if (example.formula.isEmpty())
      errors << QStringLiteral("course/%1.book:1: no formula calls the example's function").arg(slashes(examples::sampleFile(row.k)));
    write(function.bitmap, bitmapOf(drawFunctionWindow({function.imageWidth, function.imageHeight}, example.help,
                                                       example.formula, example.result, example.values)));
  }
  // A source the manifest does not know is misnamed or misplaced.
  for (QDirIterator it(course.filePath(QStringLiteral("doc")), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
    const QString relative = course.relativeFilePath(it.next());
    if (!used.contains(relative)) errors << QStringLiteral("course/%1:1: no content file is built from it").arg(relative);
  }
  if (!textFile.isEmpty()) {
    QFile out(textFile);
    if (!out.open(QIODevice::WriteOnly) || out.write(words) != words.size()) errors << textFile + QStringLiteral(": cannot write");
  }
  for (const QString& error : errors) err(error);
  out(QStringLiteral("%1 files built from sources, %2 from the catalogues").arg(fromSources).arg(generated));
  return errors.isEmpty() ? 0 : 1;
}

const Registrar kBuild{{"content build", "content build DIR [--text FILE]", &build}};

}  // namespace

}  // namespace larventa_tool
