#pragma once
// Every content file the program reads or writes, taken from the catalogues
// compiled into it: what the content generator writes and the checker checks.
#include <QSize>
#include <QString>
#include <vector>

namespace app {

enum class ContentKind { Bitmap, Icon, RichText, Wave, Workbook, Folder };

struct ContentEntry {
  QString path;     // as the catalogue writes it ("xmages\logo\xls.ico")
  ContentKind kind;
  QString caption;  // what the picture shows (an illustration's caption)
  QSize size;       // the size a picture is drawn at
};

// Each file once, in catalogue order.
std::vector<ContentEntry> contentManifest();

}  // namespace app
