#pragma once
// The course's fifteen windows over a small content tree written from the
// manifest: every article holds its own path as its text, every picture is
// tiny, the cues are real waves. For window fixtures of the sections.
#include "app/content_manifest.h"
#include "app/windows.h"
#include "chrome/registry.h"
#include "content/embedded_workbook.h"
#include "platform/sheet/book/sheet_document.h"
#include "platform/sound/cue_output.h"
#include "platform/vcl/application.h"
#include "platform/vcl/form.h"
#include "tests/support/temp_content.h"
#include "tools/larventa-tool/tool_wave.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <ostream>

// Texts in failure messages as text, not as code units.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace course_windows {

inline QString slashes(const QString& path) { return QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')); }

// A rich-text file whose whole text is the given words.
inline QByteArray article(const QString& words) {
  QByteArray rtf = "{\\rtf1\\ansi ";
  for (QChar c : words) rtf += "\\u" + QByteArray::number(c.unicode()) + "?";
  return rtf + "}";
}

inline QByteArray picture(const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImage image(4, 4, QImage::Format_ARGB32);
  image.fill(Qt::darkGreen);
  image.save(&buffer, format);
  return bytes;
}

// Writes the tree into the content root, creates the windows and shows the
// start window; the returned recorder holds every message box.
inline vcl::RecordingDialogs* create(const TempContent& content) {
  const QByteArray bmp = picture("BMP"), ico = picture("ICO");
  for (const app::ContentEntry& entry : app::contentManifest()) {
    const QString path = slashes(entry.path);
    switch (entry.kind) {
      case app::ContentKind::RichText: content.write(path, article(entry.path)); break;
      case app::ContentKind::Bitmap: content.write(path, bmp); break;
      case app::ContentKind::Icon: content.write(path, ico); break;
      case app::ContentKind::Wave: content.write(path, larventa_tool::makeCueWave(QFileInfo(path).completeBaseName())); break;
      case app::ContentKind::Folder: QDir(content.root()).mkpath(path); break;
      case app::ContentKind::Workbook: {
        // A sample holds its title in A1; the blank workbook is empty.
        auto book = sheet::book::Document::blank();
        if (!entry.caption.isEmpty()) book->enter(0, 0, 0, QLatin1Char('\'') + entry.caption);
        content.write(path, content::makeWorkbookStreamFile(book->save()));
        break;
      }
    }
  }
  auto recorder = std::make_unique<vcl::RecordingDialogs>();
  vcl::RecordingDialogs* dialogs = recorder.get();
  vcl::app().setDialogs(std::move(recorder));
  vcl::app().setEmulateWindowManager(true);
  sound::setAudioEnabled(false);
  app::createWindows();
  reg::Form1->Show();
  return dialogs;
}

// A test suite over the windows built once for the whole suite: the content
// root, the message recorder and a control by its name.
class WindowsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    content = new TempContent;
    dialogs = create(*content);
  }
  static void TearDownTestSuite() {
    delete content;
    content = nullptr;
  }
  template <class T = QWidget>
  static T* at(vcl::TForm* form, const char* name) {
    return form->control<T>(QString::fromUtf8(name));
  }

  static inline TempContent* content = nullptr;
  static inline vcl::RecordingDialogs* dialogs = nullptr;
};

}  // namespace course_windows
