/*
 * Reads a zip package from memory into named parts, and writes parts back into an in-memory zip,
 * both through libzip. Reading walks the directory in index order and skips folder entries. It
 * refuses names that repeat without regard to case, encrypted entries, and entries or totals over
 * the size limits. Each entry is inflated in 64 KiB chunks while the bytes that actually come out
 * are counted. Writing adds each part as a buffer source that libzip reads only when the archive
 * closes, then reads the finished bytes back from the kept memory source.
 */
#include "platform/sheet/xlsx/xlsx_zip.h"

#include <zip.h>

#include <QSet>
#include <ctime>

namespace sheet::xlsx {

namespace {

// Builds the Error that every refusal returns; an empty part means the failure concerns the whole
// archive rather than one entry.
Error zipError(Error::Code code, const QString& part, const QString& message) {
  Error e;
  e.code = code;
  e.part = part;
  e.message = message;
  return e;
}

// Turns a libzip error code into text through a temporary zip_error_t; the text is copied into a
// QString before zip_error_fini releases it.
QString libzipText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  QString text = QString::fromUtf8(zip_error_strerror(&error));
  zip_error_fini(&error);
  return text;
}

// unique_ptr deleters: discarding an archive opened read-only drops it without writing anything,
// and each entry reader is closed on every early return below.
struct ArchiveCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// 2007-01-01 00:00 local time: entries get one fixed time, as reproducible output wants.
time_t entryTime() {
  // mktime counts years from 1900, and tm_isdst of -1 lets it decide daylight saving; fields
  // zeroed by tm{} give January at midnight.
  std::tm tm{};
  tm.tm_year = 107;
  tm.tm_mday = 1;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

}  // namespace

std::variant<std::vector<Part>, Error> readArchive(QByteArrayView bytes) {
  // libzip takes no bytes at all for an empty archive; a package never is one.
  if (bytes.isEmpty()) return zipError(Error::Code::BadZip, {}, QStringLiteral("the package is empty"));
  zip_error_t error;
  zip_error_init(&error);
  // Flag 0 leaves the bytes with the caller, so the source reads the view in place; the archive is
  // discarded before this function returns, so the view outlives it.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), zip_uint64_t(bytes.size()), 0, &error);
  if (!source) {
    zip_error_fini(&error);
    return zipError(Error::Code::BadZip, {}, QStringLiteral("cannot read the archive"));
  }
  std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open_from_source(source, ZIP_RDONLY, &error));
  if (!archive) {
    // A source that failed to open is still ours to free; once the open succeeds, the archive owns
    // it and zip_discard releases both.
    zip_source_free(source);
    const QString why = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return zipError(Error::Code::BadZip, {}, QStringLiteral("not a zip archive: %1").arg(why));
  }
  zip_error_fini(&error);

  // Flag 0 counts every directory entry, so folder entries count against kMaxEntries even though
  // they are skipped later.
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  if (count < 0) return zipError(Error::Code::BadZip, {}, QStringLiteral("cannot read the archive directory"));
  if (count > kMaxEntries)
    return zipError(Error::Code::TooManyEntries, {},
                    QStringLiteral("%1 entries, at most %2 are allowed").arg(count).arg(kMaxEntries));

  std::vector<Part> parts;
  QSet<QString> seen;
  qint64 total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    // ZIP_FL_ENC_GUESS has libzip convert names not marked as UTF-8, so the result can be taken as
    // UTF-8.
    const char* rawName = zip_get_name(archive.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
    if (!rawName) return zipError(Error::Code::BadZip, {}, QStringLiteral("entry %1 has no name").arg(i));
    const QString name = QString::fromUtf8(rawName);
    if (name.isEmpty() || name.endsWith(u'/')) continue;  // folders carry nothing
    // Part names are compared without regard to case.
    if (seen.contains(name.toLower()))
      return zipError(Error::Code::BadZip, name, QStringLiteral("the entry occurs twice"));
    // Keys are lower-cased, so "xl/Workbook.xml" after "xl/workbook.xml" is refused as a repeat.
    seen.insert(name.toLower());

    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &st) != 0)
      return zipError(Error::Code::BadZip, name, QStringLiteral("cannot read the entry header"));
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
      return zipError(Error::Code::BadZip, name, QStringLiteral("encrypted entries are not supported"));
    // Declared sizes only give an early refusal; the real check counts the
    // bytes as they come out of the decompressor.
    if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(kMaxEntryBytes))
      return zipError(Error::Code::TooLarge, name, QStringLiteral("entry larger than %1 bytes").arg(kMaxEntryBytes));

    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive.get(), zip_uint64_t(i), 0));
    if (!file) {
      const QString why = QString::fromUtf8(zip_strerror(archive.get()));
      return zipError(Error::Code::BadZip, name, QStringLiteral("cannot open the entry: %1").arg(why));
    }
    QByteArray data;
    // The declared size only sets the first reservation, at most 1 MiB and nothing when the size
    // is unknown; the array grows as real bytes arrive.
    const qint64 expected = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : 0;
    data.reserve(qMin<qint64>(expected, 1 << 20));
    char chunk[64 * 1024];
    for (;;) {
      const zip_int64_t n = zip_fread(file.get(), chunk, sizeof chunk);
      if (n < 0) {
        // A damaged stream or a failed checksum shows up here as a negative count.
        const QString why = libzipText(zip_error_code_zip(zip_file_get_error(file.get())));
        return zipError(Error::Code::BadZip, name, QStringLiteral("cannot decompress the entry: %1").arg(why));
      }
      if (n == 0) break;
      // The check runs before appending, so data never passes the limit: with a limit of 100 and
      // 90 bytes held, a 20-byte chunk is refused.
      if (data.size() + n > kMaxEntryBytes)
        return zipError(Error::Code::TooLarge, name,
                        QStringLiteral("entry larger than %1 bytes").arg(kMaxEntryBytes));
      // total runs across all entries, so many entries that are each within their own limit are
      // still refused once their inflated sum passes kMaxTotalBytes.
      total += n;
      if (total > kMaxTotalBytes)
        return zipError(Error::Code::TooLarge, name,
                        QStringLiteral("package larger than %1 bytes").arg(kMaxTotalBytes));
      data.append(chunk, qsizetype(n));
    }
    parts.push_back({name, std::move(data)});
  }
  return parts;
}

QByteArray writeArchive(const std::vector<Part>& parts, Compression compression) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_error_fini(&error);
  if (!memory) return {};
  zip_source_keep(memory);  // the archive releases its reference on close; we read it after
  // ZIP_TRUNCATE starts a new, empty archive in the growable memory buffer.
  zip_t* archive = zip_open_from_source(memory, ZIP_TRUNCATE, nullptr);
  if (!archive) {
    zip_source_free(memory);
    return {};
  }
  const time_t when = entryTime();
  bool ok = true;
  for (const Part& part : parts) {
    // The buffer is read at zip_close, while `parts` is still alive. A name
    // given twice fails here rather than silently dropping a part.
    zip_source_t* data = zip_source_buffer(archive, part.data.constData(), zip_uint64_t(part.data.size()), 0);
    // Once added, the data source belongs to the archive; only a failed add leaves it for this
    // code to free.
    const zip_int64_t index =
        data ? zip_file_add(archive, part.name.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      if (data) zip_source_free(data);
      ok = false;
      break;
    }
    // Compression and time are set per entry by index, and the one `when` gives every entry the
    // same timestamp on every run.
    zip_set_file_compression(archive, zip_uint64_t(index),
                             compression == Compression::Store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    zip_file_set_mtime(archive, zip_uint64_t(index), when, 0);
  }
  // zip_close writes the archive into `memory`; any failure, including a part that could not be
  // added, ends in an empty array.
  if (!ok || zip_close(archive) != 0) {
    zip_discard(archive);
    zip_source_free(memory);
    return {};
  }
  QByteArray out;
  zip_stat_t st;
  zip_stat_init(&st);
  // Stat gives the archive length and a short read clears the result, so the caller gets the whole
  // archive or nothing.
  if (zip_source_stat(memory, &st) == 0 && zip_source_open(memory) == 0) {
    out.resize(qsizetype(st.size));
    const zip_int64_t n = zip_source_read(memory, out.data(), st.size);
    if (n != zip_int64_t(st.size)) out.clear();
    zip_source_close(memory);
  }
  // Drops the reference taken by zip_source_keep.
  zip_source_free(memory);
  return out;
}

}  // namespace sheet::xlsx
