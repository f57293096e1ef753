// The embedded workbook container at work: loading an example workbook stream
// file to the first painted sheet, and one edit that 1,000 formulas depend on
// to the repainted sheet. Run offscreen: QT_QPA_PLATFORM=offscreen.
#include "content/embedded_workbook.h"
#include "content/workbook_stream.h"
#include "platform/storage/cfb_writer.h"
#include "platform/sheet/book/sheet_document.h"
#include "platform/sheet/view/sheet_grid.h"
#include "platform/vcl/application.h"
#include "platform/vcl/form.h"
#include "viewers/ole_container.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const vcl::FormDesign kForm{"Пример", 400, 300, vcl::TBorderStyle::bsSingle, vcl::TPosition::poDesigned,
                            vcl::clCream, "Liberation Sans", -11, false, false};

// A workbook stream file of a table of names, numbers and formulas, five cells
// a row; `pictureBytes` adds a stream of that size beside the package, as the
// picture an embedded object carries of itself.
QByteArray exampleFile(int rows, int pictureBytes) {
  auto doc = sheet::book::Document::blank();
  for (int r = 0; r < rows; ++r) {
    doc->enter(0, r, 0, QStringLiteral("Товар %1").arg(r + 1));
    doc->enter(0, r, 1, QString::number(r % 97 + 0.25).replace(QLatin1Char('.'), QLatin1Char(',')));
    doc->enter(0, r, 2, QString::number(r % 13 + 1));
    doc->enter(0, r, 3, QStringLiteral("=B%1*C%1").arg(r + 1));
    doc->enter(0, r, 4, QStringLiteral("=ОКРУГЛ(D%1/СУММ($D$1:$D$%2);4)").arg(r + 1).arg(rows));
  }
  storage::Entry root = content::makeEmbeddedWorkbook(doc->save());
  if (pictureBytes > 0) {
    QByteArray picture(pictureBytes, '\0');
    for (int i = 0; i < pictureBytes; ++i) picture[i] = char((i * 7919) >> 3);
    root.children.push_back(storage::Entry::stream(QStringLiteral("\u0002OlePres000"), picture));
    storage::sortChildren(root);
  }
  return content::encodeWorkbookStream(1, storage::write(root).value());
}

// Paints the container the way the window system would, into an image.
void paint(QWidget* widget, QImage& canvas) {
  QPainter p(&canvas);
  widget->render(&p);
}

void BM_LoadToFirstPaint(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("obzc101"));
  const QByteArray bytes = exampleFile(int(state.range(0)), int(state.range(1)));
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
  f.close();
  vcl::TForm form(QStringLiteral("BenchForm"), kForm);
  auto* ole = new vcl::TOleContainer(form.client());
  ole->setGeometry(5, 11, 367, 269);
  form.Show();
  QImage canvas(ole->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    ole->LoadFromFile(path);
    paint(ole, canvas);
  }
  state.counters["file_bytes"] = double(bytes.size());
}
// About 50 KB each: a dense table of 6,000 cells, and a table of 750 cells
// beside a 40 KB picture, the way the spreadsheet program stores its objects.
BENCHMARK(BM_LoadToFirstPaint)->Args({1200, 0})->Args({150, 40000})->Unit(benchmark::kMillisecond);

void BM_EditWithDependentsToRepaint(benchmark::State& state) {
  const int dependents = int(state.range(0));
  auto seed = sheet::book::Document::blank();
  seed->enter(0, 0, 0, QStringLiteral("1"));
  for (int r = 0; r < dependents; ++r) seed->enter(0, r, 1, QStringLiteral("=$A$1*%1+1").arg(r + 1));
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("oper101"));
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(content::makeWorkbookStreamFile(seed->save()));
  f.close();

  vcl::TForm form(QStringLiteral("BenchForm"), kForm);
  auto* ole = new vcl::TOleContainer(form.client());
  ole->setGeometry(5, 11, 367, 269);
  form.Show();
  ole->SetEnabled(true);
  ole->LoadFromFile(path);
  ole->SetFocus();
  QImage canvas(ole->size(), QImage::Format_ARGB32_Premultiplied);
  int i = 0;
  for (auto _ : state) {
    ole->view()->enterCell(0, 0, QString::number(++i % 1000));
    paint(ole, canvas);
  }
  if (ole->document()->displayed(0, dependents - 1, 1) != QString::number((i % 1000) * dependents + 1))
    state.SkipWithError("the dependents were not recalculated");
}
BENCHMARK(BM_EditWithDependentsToRepaint)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  vcl::app().setEmulateWindowManager(true);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
