#include "content/ole_object.h"

#include "platform/storage/cfb_reader.h"
#include "platform/storage/cfb_writer.h"
#include "platform/vcl/errors.h"

namespace content {

namespace {

[[noreturn]] void raise(const char* message) { throw vcl::EError(QString::fromLatin1(message)); }

// Structured-storage status codes for the ways a compound file can fail, with
// the texts the system gives for them.
struct StorageFailure {
  quint32 code;
  const char* text;  // nullptr: no text, report the code
};

StorageFailure storageFailure(storage::ErrorCode code) {
  using storage::ErrorCode;
  switch (code) {
    case ErrorCode::kNotCompoundFile:
    case ErrorCode::kUnsupportedHeader:
      return {0x800300FB, "The file is not a valid compound file."};
    case ErrorCode::kTooLarge:
      return {0x8007000E, kOutOfMemory};
    case ErrorCode::kInvalidTree:
      return {0x800300FC, "The name is not valid."};
    case ErrorCode::kBadSectorNumber:
    case ErrorCode::kChainLoop:
    case ErrorCode::kSectorSharedByChains:
    case ErrorCode::kChainTooShort:
    case ErrorCode::kBadDirectoryEntry:
    case ErrorCode::kDirectoryCycle:
    case ErrorCode::kTooDeep:
      return {0x80030109, "The compound file is corrupt."};
  }
  return {0x80004005, nullptr};
}

}  // namespace

QString storageErrorMessage(const storage::Error& error) {
  const StorageFailure failure = storageFailure(error.code);
  if (failure.text) return QString::fromLatin1(failure.text);
  return QStringLiteral("OLE error ") + QString::number(failure.code, 16).toUpper().rightJustified(8, QLatin1Char('0'));
}

void OleObject::LoadFromFile(const QString& path) {
  WorkbookStreamFile file = WorkbookStreamFile::open(path);
  DestroyObject();
  load(readWorkbookStream(file));
}

void OleObject::LoadFromBytes(QByteArrayView fileBytes) {
  DestroyObject();
  load(parseWorkbookStream(fileBytes));
}

void OleObject::load(WorkbookStream stream) {
  auto parsed = storage::read(stream.data);
  if (!parsed) throw vcl::EError(storageErrorMessage(parsed.error()));
  object_ = Object{std::move(parsed->root), std::move(stream.data), false};
  changed_ = true;
  aspect_ = stream.aspect;
}

void OleObject::saveIntoCompoundFile() {
  Object& obj = *object_;
  // An object nobody edited keeps its compound file as loaded, byte for byte;
  // only an edit rebuilds it.
  if (obj.edited) {
    auto written = storage::write(obj.root);
    if (!written) throw vcl::EError(storageErrorMessage(written.error()));
    obj.block = std::move(written.value());
    obj.edited = false;
  }
  changed_ = false;
}

void OleObject::SaveToFile(const QString& path) {
  if (isEmpty()) raise(kEmptyContainer);
  if (changed_) saveIntoCompoundFile();
  writeWorkbookStreamFile(path, aspect_, object_->block);
}

QByteArray OleObject::SaveToBytes() {
  if (isEmpty()) raise(kEmptyContainer);
  if (changed_) saveIntoCompoundFile();
  return encodeWorkbookStream(aspect_, object_->block);
}

void OleObject::DestroyObject() { object_.reset(); }

void OleObject::CreateWorkbook(const QByteArray& xlsxBytes) {
  Object obj{makeEmbeddedWorkbook(xlsxBytes), {}, true};
  object_ = std::move(obj);
  changed_ = true;
}

const OleObject::Object& OleObject::object() const {
  if (!object_) raise(kEmptyContainer);
  return *object_;
}

storage::Clsid OleObject::classId() const { return object().root.clsid; }

bool OleObject::isWorkbook() const { return describeEmbeddedObject(object().root).isWorkbook; }

QByteArray OleObject::package() const {
  const storage::Entry* stream = object().root.child(kPackageStreamName);
  return stream && stream->isStream() ? stream->data : QByteArray();
}

void OleObject::setPackage(const QByteArray& xlsxBytes) {
  object();
  storage::Entry& root = object_->root;
  storage::Entry* stream = root.child(kPackageStreamName);
  if (stream && stream->isStream()) {
    stream->data = xlsxBytes;
  } else {
    // A storage of that name cannot hold the workbook; a stream replaces it.
    if (stream) *stream = storage::Entry::stream(kPackageStreamName, xlsxBytes);
    else root.children.push_back(storage::Entry::stream(kPackageStreamName, xlsxBytes));
  }
  object_->edited = true;
  changed_ = true;
}

const storage::Entry& OleObject::storageTree() const { return object().root; }

const QByteArray& OleObject::compoundFile() const { return object().block; }

}  // namespace content
