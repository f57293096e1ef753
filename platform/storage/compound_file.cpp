#include "platform/storage/compound_file.h"

#include <algorithm>

namespace storage {

namespace {

// Byte positions of the hex digit pairs in the braced text, in stored order:
// Data1..Data3 are little-endian, so their digits come out reversed.
constexpr int kClsidTextPos[16] = {7, 5, 3, 1, 12, 10, 17, 15, 20, 22, 25, 27, 29, 31, 33, 35};
constexpr int kClsidTextLength = 38;

int hexValue(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
}

void collectStreams(const Entry& storage, QStringList& path, std::vector<StreamRef>& out) {
  for (const Entry& child : storage.children) {
    path.append(child.name);
    if (child.isStream())
      out.push_back({path, &child});
    else
      collectStreams(child, path, out);
    path.removeLast();
  }
}

}  // namespace

QString clsidToString(const Clsid& clsid) {
  QString text(kClsidTextLength, QLatin1Char('-'));
  text[0] = QLatin1Char('{');
  text[kClsidTextLength - 1] = QLatin1Char('}');
  static const char kHex[] = "0123456789ABCDEF";
  for (int i = 0; i < 16; ++i) {
    text[kClsidTextPos[i]] = QLatin1Char(kHex[clsid[i] >> 4]);
    text[kClsidTextPos[i] + 1] = QLatin1Char(kHex[clsid[i] & 15]);
  }
  return text;
}

std::optional<Clsid> clsidFromString(QStringView text) {
  if (text.size() != kClsidTextLength || text.front() != u'{' || text.back() != u'}') return std::nullopt;
  for (int dash : {9, 14, 19, 24})
    if (text[dash] != u'-') return std::nullopt;
  Clsid clsid{};
  for (int i = 0; i < 16; ++i) {
    const int hi = hexValue(text[kClsidTextPos[i]]);
    const int lo = hexValue(text[kClsidTextPos[i] + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    clsid[i] = std::uint8_t(hi << 4 | lo);
  }
  return clsid;
}

Entry Entry::stream(QString name, QByteArray data) {
  Entry e;
  e.kind = Kind::Stream;
  e.name = std::move(name);
  e.data = std::move(data);
  return e;
}

Entry Entry::storage(QString name, std::vector<Entry> children) {
  Entry e;
  e.kind = Kind::Storage;
  e.name = std::move(name);
  e.children = std::move(children);
  return e;
}

const Entry* Entry::child(QStringView name) const {
  for (const Entry& c : children)
    if (QStringView(c.name).compare(name, Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

Entry* Entry::child(QStringView name) {
  return const_cast<Entry*>(std::as_const(*this).child(name));
}

const Entry* find(const Entry& root, const QStringList& path) {
  const Entry* at = &root;
  for (const QString& name : path) {
    at = at->child(name);
    if (!at) return nullptr;
  }
  return at;
}

const Entry* find(const Entry& root, QStringView slashPath) {
  return find(root, slashPath.toString().split(QLatin1Char('/'), Qt::SkipEmptyParts));
}

bool nameLess(QStringView a, QStringView b) {
  if (a.size() != b.size()) return a.size() < b.size();
  for (qsizetype i = 0; i < a.size(); ++i) {
    const char16_t x = a[i].toUpper().unicode();
    const char16_t y = b[i].toUpper().unicode();
    if (x != y) return x < y;
  }
  return false;
}

void sortChildren(Entry& root) {
  std::stable_sort(root.children.begin(), root.children.end(),
                   [](const Entry& a, const Entry& b) { return nameLess(a.name, b.name); });
  for (Entry& child : root.children) sortChildren(child);
}

std::vector<StreamRef> listStreams(const Entry& root) {
  std::vector<StreamRef> out;
  QStringList path;
  collectStreams(root, path, out);
  return out;
}

QString describe(ErrorCode code) {
  switch (code) {
    case ErrorCode::kNotCompoundFile: return QStringLiteral("not a compound file");
    case ErrorCode::kUnsupportedHeader: return QStringLiteral("unsupported compound file header");
    case ErrorCode::kTooLarge: return QStringLiteral("compound file too large");
    case ErrorCode::kBadSectorNumber: return QStringLiteral("sector number out of range");
    case ErrorCode::kChainLoop: return QStringLiteral("sector chain loops");
    case ErrorCode::kSectorSharedByChains: return QStringLiteral("sector used by two chains");
    case ErrorCode::kChainTooShort: return QStringLiteral("sector chain shorter than its size");
    case ErrorCode::kBadDirectoryEntry: return QStringLiteral("bad directory entry");
    case ErrorCode::kDirectoryCycle: return QStringLiteral("directory entries form a cycle");
    case ErrorCode::kTooDeep: return QStringLiteral("storages nested too deep");
    case ErrorCode::kInvalidTree: return QStringLiteral("tree cannot be written");
  }
  return QStringLiteral("compound file error");
}

QString Error::message() const {
  QString text = describe(code) + QStringLiteral(" at offset ") + QString::number(offset);
  if (!detail.isEmpty()) text += QStringLiteral(": ") + detail;
  return text;
}

}  // namespace storage
