#pragma once
// A temporary content root that is the current folder for the test's lifetime.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

class TempContent {
 public:
  TempContent() : old_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
  ~TempContent() { QDir::setCurrent(old_); }
  QString root() const { return dir_.path(); }
  // Writes a file at a path relative to the root ("/" separators).
  void write(const QString& path, const QByteArray& bytes) const {
    const QString full = dir_.filePath(path);
    QDir().mkpath(QFileInfo(full).path());
    QFile file(full);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
  }

 private:
  QString old_;
  QTemporaryDir dir_;
};
