#include "sections/common/topic_reader.h"

#include "chrome/navigation.h"
#include "chrome/registry.h"
#include "viewers/excel_launcher.h"

namespace common {

viewers::Illustration pictureOf(const TopicPicture& row, const QString& ruleFile) {
  return viewers::Illustration::inWindow(QStringLiteral("РИСУНОК %1. ").arg(row.k) + QString::fromUtf8(row.text),
                                         row.file ? QString::fromUtf8(row.file) : ruleFile, row.windowWidth,
                                         row.windowHeight, row.imageWidth, row.imageHeight);
}

TopicReader::TopicReader(const char* name, const ReaderLayout& layout)
    : chrome::ChromeForm(chrome::row(name)), layout_(layout) {
  vcl::build(this, layout.design);
  for (int k = 1; k <= int(layout.pictureButtons.size()); ++k)
    control<vcl::TPanel>(QString::fromUtf8(layout.pictureButtons[k - 1]))->OnClick = [this, k] { pictureClick(k); };
  control<vcl::TSpeedButton>(QStringLiteral("SpeedButton1"))->OnClick = [this] { SpeedButton1Click(); };
  control<vcl::TSpeedButton>(QStringLiteral("SpeedButton2"))->OnClick = [this] { SpeedButton2Click(); };
}

void TopicReader::SpeedButton1Click() {
  chrome::restackStartWindow();
  if (layout_.noIllustrations) {
    bool none = false;
    for (const ReaderTopic& topic : topics()) none = none || (topic.pictures == 0 && flag(topic.index) == 1);
    control<QWidget>(QString::fromUtf8(layout_.noIllustrations))->setVisible(none);
  }
  for (const ReaderTopic& topic : topics()) {
    if (flag(topic.index) != 1) continue;
    control<vcl::TPanel>(QStringLiteral("Panel9"))->SetCaption(QString::fromUtf8(topic.title));
    control<vcl::TPanel>(QStringLiteral("Panel10"))->SetCaption(QString::fromUtf8(topic.caption));
    // Every show sets every button, so nothing of a longer topic stays visible.
    for (int k = 1; k <= int(layout_.pictureButtons.size()); ++k)
      control<QWidget>(QString::fromUtf8(layout_.pictureButtons[k - 1]))->setVisible(k <= topic.pictures);
    // A missing article throws here: the bands and buttons are already the new
    // topic's, the text and the focus stay where they were.
    auto* text = control<vcl::TRichEdit>(QStringLiteral("RichEdit1"));
    text->LoadFromFile(articlePath(topic));
    SetActiveControl(text);
  }
}

void TopicReader::pictureClick(int k) {
  for (const ReaderTopic& topic : topics()) {
    if (flag(topic.index) != 1) continue;
    if (std::optional<viewers::Illustration> picture = illustration(topic.index, k)) {
      viewers::showIllustration(reg::AboutBox1, *picture);
      return;
    }
  }
}

void TopicReader::SpeedButton2Click() { viewers::launchExcel(layout_.launcherSlot); }

}  // namespace common
