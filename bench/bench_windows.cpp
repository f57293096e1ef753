// The course's windows at work: an article click in the environment articles
// window, to the text area painted with the new article.
#include "app/windows.h"
#include "chrome/registry.h"
#include "platform/sound/cue_output.h"
#include "platform/vcl/application.h"
#include "platform/vcl/controls.h"
#include "platform/picture/picture.h"
#include "platform/vcl/form.h"
#include "sections/examples/example_windows.h"
#include "sections/techniques/catalogue.h"
#include "sections/techniques/technique_windows.h"
#include "viewers/picture_window.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The panel of the largest demo article of the window.
QString largestArticlePanel() {
  QString panel;
  qint64 largest = -1;
  for (int k = 1; k <= 5; ++k) {
    const qint64 size = QFileInfo(QStringLiteral("doc/topic/sreda/srd%1.rtf").arg(k, 2, 10, QLatin1Char('0'))).size();
    if (size > largest) {
      largest = size;
      panel = QStringLiteral("Panel%1").arg(10 + k);
    }
  }
  return panel;
}

void BM_ArticleClickToPaint(benchmark::State& state) {
  vcl::TForm* form = reg::Form36;
  auto* panel = form->control<vcl::TPanel>(largestArticlePanel());
  auto* text = form->control<vcl::TRichEdit>(QStringLiteral("RichEdit1"));
  for (auto _ : state) {
    panel->Click();
    text->viewport()->repaint();
  }
}
BENCHMARK(BM_ArticleClickToPaint)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The topic panel of the largest demo technique article, and its list.
std::pair<vcl::TForm*, QString> largestTopicPanel() {
  std::pair<vcl::TForm*, QString> best;
  qint64 largest = -1;
  for (const techniques::ListTable* list : {&techniques::listI(), &techniques::listII()})
    for (const techniques::ListCell& cell : list->cells) {
      if (cell.kind != techniques::Cell::Topic) continue;
      const qint64 size = QFileInfo(techniques::articlePath(cell.index).replace(QLatin1Char('\\'), QLatin1Char('/'))).size();
      if (size > largest) {
        largest = size;
        best = {list == &techniques::listI() ? reg::Form5 : reg::Form123, QString::fromUtf8(cell.panel)};
      }
    }
  return best;
}

// A topic click: the list hidden, the reader filled and its text painted.
void BM_TopicClickToPaint(benchmark::State& state) {
  const auto [list, name] = largestTopicPanel();
  auto* panel = list->control<vcl::TPanel>(name);
  auto* text = reg::Form35->control<vcl::TRichEdit>(QStringLiteral("RichEdit1"));
  for (auto _ : state) {
    reg::Form35->SetVisible(false);
    list->SetVisible(true);
    panel->Click();
    text->viewport()->repaint();
  }
  if (text->Text().size() < 1000) state.SkipWithError("the article was not loaded");
  state.counters["article_chars"] = double(text->Text().size());
  reg::Form35->SetVisible(false);
}
BENCHMARK(BM_TopicClickToPaint)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A picture button of the reader to the picture window painted (topic 1:02,
// figure 8, the largest image area of the catalogue).
void BM_PictureButtonToPaint(benchmark::State& state) {
  techniques::techniqueRegister.choose(1);
  auto* button = reg::Form35->control<vcl::TPanel>(QStringLiteral("Panel21"));
  auto* image = reg::AboutBox1->control<vcl::TImage>(QStringLiteral("Image1"));
  for (auto _ : state) {
    button->Click();
    image->repaint();
  }
}
BENCHMARK(BM_PictureButtonToPaint)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A lesson button to the reader painted with the largest demo lesson.
void BM_LessonClickToPaint(benchmark::State& state) {
  int largest = 0;
  qint64 size = -1;
  for (int flag = 0; flag < 10; ++flag) {
    const qint64 bytes = QFileInfo(QStringLiteral("doc/urok/urok%1/urok%1.rtf").arg(flag + 1, 2, 10, QLatin1Char('0'))).size();
    if (bytes > size) size = bytes, largest = flag;
  }
  auto* button = reg::Form12345->control<vcl::TBitBtn>(QStringLiteral("BitBtn%1").arg(largest + 1));
  auto* text = reg::Form123456->control<vcl::TRichEdit>(QStringLiteral("RichEdit1"));
  for (auto _ : state) {
    reg::Form123456->SetVisible(false);
    reg::Form12345->SetVisible(true);
    button->Click();
    text->viewport()->repaint();
  }
  reg::Form123456->SetVisible(false);
}
BENCHMARK(BM_LessonClickToPaint)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// An article click in the macros window to the text painted (largest demo article).
void BM_MacrosArticleToPaint(benchmark::State& state) {
  int largest = 1;
  qint64 size = -1;
  for (int k = 1; k <= 5; ++k) {
    const qint64 bytes = QFileInfo(QStringLiteral("doc/topic/sprav/spr%1.rtf").arg(k, 2, 10, QLatin1Char('0'))).size();
    if (bytes > size) size = bytes, largest = k;
  }
  reg::Form38->SetVisible(true);
  auto* panel = reg::Form38->control<vcl::TPanel>(QStringLiteral("Panel%1").arg(10 + largest));
  auto* text = reg::Form38->control<vcl::TRichEdit>(QStringLiteral("RichEdit1"));
  for (auto _ : state) {
    panel->Click();
    text->viewport()->repaint();
  }
  reg::Form38->SetVisible(false);
}
BENCHMARK(BM_MacrosArticleToPaint)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The example viewer: example 1:04 chosen from the list, its buttons, its
// show and hide, each to the sheet painted.
examples::TForm12* viewer() { return static_cast<examples::TForm12*>(reg::Form12); }

void chooseExample() {
  reg::Form12->SetVisible(false);
  reg::Form1234->SetVisible(true);
  reg::Form1234->control<vcl::TPanel>(QStringLiteral("Panel14"))->Click();
}

void paintSheet() {
  if (viewer()->OleContainer1->view()) viewer()->OleContainer1->view()->repaint();
  viewer()->OleContainer1->repaint();
}

void BM_ViewerCreateToPaint(benchmark::State& state) {
  chooseExample();
  auto* create = reg::Form12->control<vcl::TBitBtn>(QStringLiteral("BitBtn4"));
  for (auto _ : state) {
    create->Click();
    paintSheet();
  }
}
BENCHMARK(BM_ViewerCreateToPaint)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ViewerSampleToPaint(benchmark::State& state) {
  chooseExample();
  auto* sample = reg::Form12->control<vcl::TBitBtn>(QStringLiteral("BitBtn1"));
  for (auto _ : state) {
    sample->Click();
    paintSheet();
  }
}
BENCHMARK(BM_ViewerSampleToPaint)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Hide with the pupil's workbook stored in the working file (written beside,
// synced, renamed) and the container emptied.
void BM_ViewerHideStoresTheWorkbook(benchmark::State& state) {
  chooseExample();
  reg::Form12->control<vcl::TBitBtn>(QStringLiteral("BitBtn4"))->Click();
  for (auto _ : state) {
    reg::Form12->SetVisible(false);
    state.PauseTiming();
    reg::Form12->SetVisible(true);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ViewerHideStoresTheWorkbook)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Show with a working file: the article, the workbook reloaded, the sheet active and painted.
void BM_ViewerShowWorkingToPaint(benchmark::State& state) {
  chooseExample();
  reg::Form12->control<vcl::TBitBtn>(QStringLiteral("BitBtn4"))->Click();
  for (auto _ : state) {
    state.PauseTiming();
    reg::Form12->SetVisible(false);
    state.ResumeTiming();
    reg::Form12->SetVisible(true);
    paintSheet();
  }
  reg::Form12->SetVisible(false);
}
BENCHMARK(BM_ViewerShowWorkingToPaint)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The largest picture the budget allows, in the largest image area of the
// picture window (topic 1:02, figure 8: 837 × 589): shown (decoded, keyed,
// scaled, painted) and repainted.
const viewers::IllustrationRow kLargest{"РИСУНОК 8", "largest.bmp", 874, 653, 837, 589};

void writeLargestPicture() {
  QImage image(2048, int(picture::kMaxPixels / 2048), QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x % 251, y % 241, (x ^ y) % 239));
  image.save(QStringLiteral("largest.bmp"), "BMP");
}

// Paints the control as the window system would, into an image.
void paint(QWidget* widget) {
  static QImage target;
  if (target.size() != widget->size()) target = QImage(widget->size(), QImage::Format_ARGB32_Premultiplied);
  widget->render(&target);
}

void BM_LargestPictureShown(benchmark::State& state) {
  auto* image = reg::AboutBox1->control<vcl::TImage>(QStringLiteral("Image1"));
  for (auto _ : state) {
    viewers::showIllustration(reg::AboutBox1, kLargest);
    paint(image);
  }
}
BENCHMARK(BM_LargestPictureShown)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LargestPictureRepainted(benchmark::State& state) {
  viewers::showIllustration(reg::AboutBox1, kLargest);
  auto* image = reg::AboutBox1->control<vcl::TImage>(QStringLiteral("Image1"));
  paint(image);
  for (auto _ : state) paint(image);
}
BENCHMARK(BM_LargestPictureRepainted)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QTemporaryDir content;
  if (QProcess::execute(QStringLiteral(LARVENTA_TOOL), {QStringLiteral("content"), QStringLiteral("build"), content.path()}) != 0)
    return 1;
  QDir::setCurrent(content.path());
  auto dialogs = std::make_unique<vcl::RecordingDialogs>();
  vcl::app().setDialogs(std::move(dialogs));
  vcl::app().setEmulateWindowManager(true);
  sound::setAudioEnabled(false);
  app::createWindows();
  reg::Form1->Show();
  reg::Form36->SetVisible(true);
  writeLargestPicture();
  ::benchmark::Initialize(&argc, argv);
  ::benchmark::RunSpecifiedBenchmarks();
  return 0;
}
