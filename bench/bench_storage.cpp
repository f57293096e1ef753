// Workbook stream files and compound files: load and save of a 50 KB
// workbook stream file through the container, reading every stream of a
// 50 KB and a 5 MB compound file, and the raw read of the same files for
// comparison. The fixtures are written to $TMPDIR/larventa-bench-storage so
// that bench/olefile_read.py can time python3-olefile on the same bytes.
#include "content/embedded_workbook.h"
#include "content/ole_object.h"
#include "content/workbook_stream.h"
#include "platform/storage/cfb_reader.h"
#include "platform/storage/cfb_writer.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace {

QString fixtureDir() { return QDir::temp().filePath(QStringLiteral("larventa-bench-storage")); }
QString fixture(const char* name) { return QDir(fixtureDir()).filePath(QString::fromLatin1(name)); }

QByteArray noise(qsizetype size, unsigned seed) {
  std::mt19937 gen(seed);
  QByteArray out(size, Qt::Uninitialized);
  for (char& c : out) c = char(gen());
  return out;
}

void put(const QString& path, const QByteArray& data) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size()) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// A workbook of about 50 KB (an .xlsx is compressed, so noise stands in for it)
// and a 5 MB compound file with one large stream, mid-sized and small ones.
void writeFixtures() {
  QDir().mkpath(fixtureDir());
  const QByteArray workbook = content::makeWorkbookStreamFile("PK\x03\x04" + noise(48 * 1024, 1));
  put(fixture("wb50k"), workbook);
  put(fixture("wb50k.cfb"), workbook.mid(content::kWorkbookStreamHeaderSize));
  storage::Entry root = storage::Entry::storage(QStringLiteral("Root Entry"));
  root.children.push_back(storage::Entry::stream(QStringLiteral("Large"), noise(4 << 20, 2)));
  storage::Entry mid = storage::Entry::storage(QStringLiteral("Mid"));
  for (int i = 0; i < 20; ++i) mid.children.push_back(storage::Entry::stream(QStringLiteral("m%1").arg(i), noise(40000, 3 + i)));
  root.children.push_back(mid);
  for (int i = 0; i < 200; ++i)
    root.children.push_back(storage::Entry::stream(QStringLiteral("s%1").arg(i), noise(1000 + 10 * i, 100 + i)));
  put(fixture("big5m.cfb"), storage::write(root).value());
}

QByteArray slurp(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
  QByteArray out;
  if (fd < 0) return out;
  char buffer[1 << 16];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) out.append(buffer, n);
  ::close(fd);
  return out;
}

void BM_LoadWorkbookStream50K(benchmark::State& state) {
  const QString path = fixture("wb50k");
  for (auto _ : state) {
    content::OleObject ole;
    ole.LoadFromFile(path);
    benchmark::DoNotOptimize(ole.package().size());
  }
}
BENCHMARK(BM_LoadWorkbookStream50K);

// The first save after a load, as the example viewer's hide handler does it:
// write beside, flush to disk, rename over.
void BM_SaveWorkbookStream50K(benchmark::State& state) {
  content::OleObject ole;
  ole.LoadFromFile(fixture("wb50k"));
  const QString out = fixture("wb50k.saved");
  for (auto _ : state) ole.SaveToFile(out);
}
BENCHMARK(BM_SaveWorkbookStream50K);

// The same two steps without the file system: what the container itself costs.
void BM_LoadFromBytes50K(benchmark::State& state) {
  const QByteArray file = slurp(fixture("wb50k"));
  for (auto _ : state) {
    content::OleObject ole;
    ole.LoadFromBytes(file);
    benchmark::DoNotOptimize(ole.package().size());
  }
}
BENCHMARK(BM_LoadFromBytes50K);

void BM_SaveToBytes50K(benchmark::State& state) {
  content::OleObject ole;
  ole.LoadFromFile(fixture("wb50k"));
  for (auto _ : state) benchmark::DoNotOptimize(ole.SaveToBytes().size());
}
BENCHMARK(BM_SaveToBytes50K);

// An edited workbook: the compound file is rebuilt around new Package bytes.
void BM_SaveEditedToBytes50K(benchmark::State& state) {
  content::OleObject ole;
  ole.LoadFromFile(fixture("wb50k"));
  const QByteArray package = ole.package();
  for (auto _ : state) {
    ole.setPackage(package);
    benchmark::DoNotOptimize(ole.SaveToBytes().size());
  }
}
BENCHMARK(BM_SaveEditedToBytes50K);

void readEveryStream(benchmark::State& state, const QByteArray& bytes) {
  for (auto _ : state) {
    auto file = storage::read(bytes);
    qsizetype total = 0;
    for (const auto& s : storage::listStreams(file->root)) total += s.entry->data.size();
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_ReadEveryStream50K(benchmark::State& state) { readEveryStream(state, slurp(fixture("wb50k.cfb"))); }
BENCHMARK(BM_ReadEveryStream50K);

void BM_ReadEveryStream5M(benchmark::State& state) { readEveryStream(state, slurp(fixture("big5m.cfb"))); }
BENCHMARK(BM_ReadEveryStream5M);

// From the file on disk (page cache): the raw bytes, then the same plus parsing.
void BM_RawRead5M(benchmark::State& state) {
  const QString path = fixture("big5m.cfb");
  for (auto _ : state) benchmark::DoNotOptimize(slurp(path).size());
}
BENCHMARK(BM_RawRead5M);

void BM_FileReadEveryStream5M(benchmark::State& state) {
  const QString path = fixture("big5m.cfb");
  for (auto _ : state) {
    auto file = storage::read(slurp(path));
    benchmark::DoNotOptimize(file->root.children.size());
  }
}
BENCHMARK(BM_FileReadEveryStream5M);

void BM_RawRead50K(benchmark::State& state) {
  const QString path = fixture("wb50k.cfb");
  for (auto _ : state) benchmark::DoNotOptimize(slurp(path).size());
}
BENCHMARK(BM_RawRead50K);

}  // namespace

int main(int argc, char** argv) {
  writeFixtures();
  std::fprintf(stderr, "fixtures in %s\n", qPrintable(fixtureDir()));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
