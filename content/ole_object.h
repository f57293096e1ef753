#pragma once
// The embedded-object container without its window: empty, or holding one
// object together with the compound file that stores it. The on-screen
// container control holds one of these; a spreadsheet view takes the workbook
// out with package() and puts an edited one back with setPackage().
//
// Every failure throws vcl::EError with the message the pupil is to see.
#include "content/embedded_workbook.h"
#include "content/workbook_stream.h"
#include "platform/storage/compound_file.h"

#include <optional>

namespace content {

inline constexpr char kEmptyContainer[] = "Operation not allowed on an empty OLE container";

class OleObject {
 public:
  bool isEmpty() const { return !object_; }

  // Opens the file first (a file that cannot be opened leaves the current
  // object in place), then discards the current object and reads the file.
  // Any later failure leaves the container empty. On success the object is
  // marked changed and the file's aspect becomes the container's.
  void LoadFromFile(const QString& path);
  // The same from a whole workbook stream file in memory (after the open step).
  void LoadFromBytes(QByteArrayView fileBytes);

  // Fails with kEmptyContainer before touching any file when empty. A changed
  // object is first saved into its compound file (which clears the mark); then
  // the file is replaced atomically with the header and the compound file.
  void SaveToFile(const QString& path);
  // What SaveToFile would write, as bytes (the same steps, no file).
  QByteArray SaveToBytes();

  // Releases the object without saving it; nothing happens when empty.
  void DestroyObject();

  // Replaces the object by a new embedded workbook around `xlsxBytes`,
  // marked changed. The aspect is kept.
  void CreateWorkbook(const QByteArray& xlsxBytes);

  qint32 aspect() const { return aspect_; }
  bool isChanged() const { return changed_; }

  // REQUIRES: !isEmpty() for the accessors below; they throw kEmptyContainer otherwise.
  storage::Clsid classId() const;
  bool isWorkbook() const;
  // The "Package" stream (the .xlsx bytes); empty when the object has none.
  QByteArray package() const;
  // An edit: the next save writes these bytes as the "Package" stream and
  // rebuilds the compound file. Marks the object changed.
  void setPackage(const QByteArray& xlsxBytes);
  // The object's storage tree (edits show at once) and its compound file as of
  // the last save into it (what a save of an unedited object writes as data).
  const storage::Entry& storageTree() const;
  const QByteArray& compoundFile() const;

 private:
  struct Object {
    storage::Entry root;
    QByteArray block;     // the compound file's bytes, written as they are
    bool edited = false;  // the tree differs from the block
  };

  void load(WorkbookStream stream);
  void saveIntoCompoundFile();
  const Object& object() const;

  std::optional<Object> object_;
  qint32 aspect_ = kAspectContent;
  bool changed_ = false;
};

// The message of a compound file that cannot be read or written.
QString storageErrorMessage(const storage::Error& error);

}  // namespace content
