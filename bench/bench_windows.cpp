// The course's windows at work: an article click in the environment articles
// window, to the text area painted with the new article.
#include "app/windows.h"
#include "chrome/registry.h"
#include "platform/sound/cue_output.h"
#include "platform/vcl/application.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/form.h"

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

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QTemporaryDir content;
  if (QProcess::execute(QStringLiteral(LARVENTA_TOOL), {QStringLiteral("content"), QStringLiteral("generate"), content.path()}) != 0)
    return 1;
  QDir::setCurrent(content.path());
  auto dialogs = std::make_unique<vcl::RecordingDialogs>();
  vcl::app().setDialogs(std::move(dialogs));
  vcl::app().setEmulateWindowManager(true);
  sound::setAudioEnabled(false);
  app::createWindows();
  reg::Form1->Show();
  reg::Form36->SetVisible(true);
  ::benchmark::Initialize(&argc, argv);
  ::benchmark::RunSpecifiedBenchmarks();
  return 0;
}
