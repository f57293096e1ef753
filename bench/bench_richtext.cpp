// Building the text area's document from a Russian article: our RTF reader
// against QTextDocument::setHtml of the same article written as HTML.
//
//   build/bench_richtext --benchmark_counters_tabular=true
//
// Counters: heap_x is the heap a loaded document holds, as a multiple of the
// source size (glibc's allocator statistics, measured once per benchmark).
#include "platform/richtext/rtf_reader.h"
#include "tools/larventa-tool/tool_rtf_writer.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QGuiApplication>
#include <QTextDocument>

namespace {

constexpr int kVariant = 3;

size_t heapInUse() { return mallinfo2().uordblks; }

template <typename Load>
double heapRatio(qsizetype sourceBytes, Load load) {
  const size_t before = heapInUse();
  auto* doc = new QTextDocument;
  load(*doc);
  const size_t after = heapInUse();
  delete doc;
  return double(after - before) / double(sourceBytes);
}

void BM_RtfLoad(benchmark::State& state) {
  const QByteArray rtf = larventa_tool::demoArticleOfSize(state.range(0), kVariant);
  QTextDocument doc;
  for (auto _ : state) {
    const auto error = richtext::load(rtf, doc);
    benchmark::DoNotOptimize(error);
  }
  state.SetBytesProcessed(state.iterations() * rtf.size());
  state.counters["source_KB"] = rtf.size() / 1024.0;
  state.counters["heap_x"] = heapRatio(rtf.size(), [&](QTextDocument& d) { (void)richtext::load(rtf, d); });
  state.counters["chars"] = doc.characterCount();
}

void BM_HtmlImport(benchmark::State& state) {
  const QString html = larventa_tool::demoArticleHtmlOfSize(state.range(0), kVariant);
  const qsizetype htmlBytes = html.toUtf8().size();
  QTextDocument doc;
  for (auto _ : state) doc.setHtml(html);
  state.SetBytesProcessed(state.iterations() * htmlBytes);
  state.counters["source_KB"] = htmlBytes / 1024.0;
  state.counters["heap_x"] = heapRatio(htmlBytes, [&](QTextDocument& d) { d.setHtml(html); });
  state.counters["chars"] = doc.characterCount();
}

BENCHMARK(BM_RtfLoad)->Arg(30 * 1024)->Arg(300 * 1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HtmlImport)->Arg(30 * 1024)->Arg(300 * 1024)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Fonts are resolved as in the program; the offscreen platform needs no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
