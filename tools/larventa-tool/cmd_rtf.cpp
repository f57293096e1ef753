// larventa-tool rtf text FILE: what a text area shows of an article.
#include "platform/richtext/rtf_reader.h"
#include "platform/vcl/errors.h"
#include "platform/vcl/file_access.h"
#include "tools/larventa-tool/command.h"

#include <QTextDocument>

namespace {

int run(const QStringList& args) {
  if (args.size() != 1) {
    larventa_tool::err(QStringLiteral("usage: larventa-tool rtf text FILE"));
    return 2;
  }
  try {
    const QByteArray bytes = vcl::readFile(args[0]);
    QTextDocument doc;
    if (const auto error = richtext::load(bytes, doc)) {
      larventa_tool::err(QStringLiteral("Failed to Load Stream"));
      larventa_tool::err(QStringLiteral("(at byte %1: %2)").arg(error->offset).arg(error->message));
      return 1;
    }
    larventa_tool::out(richtext::plainText(doc));
    return 0;
  } catch (const vcl::EError& e) {
    larventa_tool::err(e.message());
    return 1;
  }
}

const larventa_tool::Registrar reg{{"rtf text", "rtf text FILE", &run}};

}  // namespace
