// larventa-tool content generate DIR [--force] / content check DIR
#include "app/content_manifest.h"
#include "platform/vcl/file_access.h"
#include "platform/vcl/rich_text_load.h"
#include "tools/larventa-tool/command.h"
#include "tools/larventa-tool/tool_content.h"
#include "tools/larventa-tool/tool_pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace larventa_tool {

namespace {

QString onDisk(const QString& root, const QString& path) {
  return QDir(root).filePath(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

// Why a file is not usable as its kind; empty when it is.
QString problemOf(const app::ContentEntry& entry, const QString& file) {
  if (entry.kind == app::ContentKind::Folder)
    return QFileInfo(file).isWritable() ? QString() : QStringLiteral("folder not writable");
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) return in.errorString();
  const QByteArray bytes = in.readAll();
  switch (entry.kind) {
    case app::ContentKind::Bitmap:
      return QImage::fromData(bytes, "BMP").isNull() ? QStringLiteral("not a readable bitmap") : QString();
    case app::ContentKind::Icon:
      return QImage::fromData(bytes, "ICO").isNull() ? QStringLiteral("not a readable icon") : QString();
    case app::ContentKind::RichText: {
      QTextDocument doc;
      return vcl::loadRichText(bytes, doc) ? QString() : QStringLiteral("Failed to Load Stream");
    }
    default:
      return checkContent(entry, bytes);
  }
}

int generate(const QStringList& args) {
  const bool force = args.contains(QStringLiteral("--force"));
  QStringList rest = args;
  rest.removeAll(QStringLiteral("--force"));
  if (rest.size() != 1) {
    err(QStringLiteral("usage: larventa-tool content generate DIR [--force]"));
    return 2;
  }
  int written = 0, failed = 0;
  for (const app::ContentEntry& entry : app::contentManifest()) {
    const QString file = onDisk(rest[0], entry.path);
    if (QFileInfo::exists(file) && !force) continue;
    QDir().mkpath(QFileInfo(file).path());
    QString why;
    if (writeContentEntry(entry, file, why)) {
      ++written;
    } else {
      ++failed;
      err(QStringLiteral("cannot write %1: %2").arg(entry.path, why));
    }
  }
  out(QStringLiteral("%1 files written").arg(written));
  return failed ? 1 : 0;
}

int check(const QStringList& args) {
  if (args.size() != 1) {
    err(QStringLiteral("usage: larventa-tool content check DIR"));
    return 2;
  }
  int checked = 0, problems = 0;
  for (const app::ContentEntry& entry : app::contentManifest()) {
    ++checked;
    const QString file = onDisk(args[0], entry.path);
    if (!QFileInfo::exists(file)) {
      out(QStringLiteral("missing ") + entry.path);
      ++problems;
      continue;
    }
    const QString problem = problemOf(entry, file);
    if (!problem.isEmpty()) {
      out(QStringLiteral("invalid %1: %2").arg(entry.path, problem));
      ++problems;
    }
  }
  out(QStringLiteral("%1 files checked, %2 problems").arg(checked).arg(problems));
  return problems ? 1 : 0;
}

// The folders a pupil's work is written into, one a line with "/".
int folders(const QStringList& args) {
  if (!args.isEmpty()) {
    err(QStringLiteral("usage: larventa-tool content folders"));
    return 2;
  }
  for (const app::ContentEntry& entry : app::contentManifest())
    if (entry.kind == app::ContentKind::Folder) out(QString(entry.path).replace(QLatin1Char('\\'), QLatin1Char('/')));
  return 0;
}

const Registrar kFolders{{"content folders", "content folders", &folders}};
const Registrar kGenerate{{"content generate", "content generate DIR [--force]", &generate}};
const Registrar kCheck{{"content check", "content check DIR", &check}};

}  // namespace

}  // namespace larventa_tool
