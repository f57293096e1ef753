#pragma once
// The in-memory tree of a compound file (Microsoft's Compound File Binary
// format, "structured storage"): storages hold storages and streams, streams
// hold bytes, every entry carries a class identifier. cfb_reader.h builds a
// tree from bytes, cfb_writer.h turns a tree into bytes.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace storage {

// A class identifier as stored on disk: Data1, Data2, Data3 little-endian,
// then the eight bytes of Data4.
using Clsid = std::array<std::uint8_t, 16>;

// "{00020830-0000-0000-C000-000000000046}" (upper case, as the registry writes it).
QString clsidToString(const Clsid& clsid);
// Parses the braced form; nullopt when the text is not one.
std::optional<Clsid> clsidFromString(QStringView text);

struct Entry {
  enum class Kind : std::uint8_t { Storage, Stream };

  Kind kind = Kind::Storage;
  QString name = QStringLiteral("Root Entry");
  Clsid clsid{};
  std::uint32_t stateBits = 0;
  std::uint64_t created = 0;   // FILETIME, 0 when not set
  std::uint64_t modified = 0;  // FILETIME, 0 when not set
  QByteArray data;               // streams only
  std::vector<Entry> children;   // storages only, in directory order

  bool isStorage() const { return kind == Kind::Storage; }
  bool isStream() const { return kind == Kind::Stream; }

  static Entry stream(QString name, QByteArray data);
  static Entry storage(QString name, std::vector<Entry> children = {});

  // The child of that name, compared without regard to case as the format
  // does; nullptr when absent.
  const Entry* child(QStringView name) const;
  Entry* child(QStringView name);

  friend bool operator==(const Entry&, const Entry&) = default;
};

// The root storage of a compound file plus what the header said about it.
struct CompoundFile {
  Entry root;
  int majorVersion = 3;  // 3: 512-byte sectors, 4: 4096-byte sectors
};

// Walks names from `root`; a path is a list of names or one string with "/"
// between them. nullptr when any step is missing.
const Entry* find(const Entry& root, const QStringList& path);
const Entry* find(const Entry& root, QStringView slashPath);

// The format's order of names within a storage: shorter names first, names
// of one length compared by their upper-case UTF-16 units. The writer stores
// children in this order, so a tree read back lists them this way.
bool nameLess(QStringView a, QStringView b);
// Puts the children of every storage below `root` into that order.
void sortChildren(Entry& root);

// Every stream below `root` with its path, depth first in directory order.
struct StreamRef {
  QStringList path;
  const Entry* entry;
};
std::vector<StreamRef> listStreams(const Entry& root);

// Why a compound file could not be read or written.
enum class ErrorCode : std::uint8_t {
  kNotCompoundFile,    // too short for a header or wrong signature
  kUnsupportedHeader,  // version, byte order, sector sizes or cutoff not as the format requires
  kTooLarge,           // beyond one of the named limits
  kBadSectorNumber,    // a sector number outside the file or a reserved value in a chain
  kChainLoop,          // a chain that comes back to one of its own sectors
  kSectorSharedByChains,
  kChainTooShort,      // a chain that ends before the size it must cover
  kBadDirectoryEntry,  // a name, type or size that the directory cannot hold
  kDirectoryCycle,     // a directory entry reached twice from the root
  kTooDeep,            // storages nested beyond kMaxStorageDepth
  kInvalidTree,        // writer: a tree that cannot be written (names, kinds)
};

struct Error {
  ErrorCode code;
  std::uint64_t offset = 0;  // byte offset in the input where the fault was found
  QString detail;            // what was found there, for people

  // "chain loops at offset 1536: sector 3"
  QString message() const;
};
QString describe(ErrorCode code);

// A value or the error that prevented it (std::expected is C++23).
template <typename T>
class Result {
 public:
  Result(T value) : v_(std::move(value)) {}
  Result(Error error) : v_(std::move(error)) {}
  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(v_); }
  const T& value() const { return std::get<0>(v_); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  const Error& error() const { return std::get<1>(v_); }

 private:
  std::variant<T, Error> v_;
};

}  // namespace storage
