#pragma once
// Demo bytes and checks for the content kinds that other libraries write:
// rich-text articles, wave cues and workbook stream files.
#include "app/content_manifest.h"

#include <QByteArray>
#include <QImage>

namespace larventa_tool {

// The demo file for an entry; empty (with the reason) when it cannot be made.
QByteArray demoContent(const app::ContentEntry& entry, QString& why);
// A picture as file bytes in a format Qt writes ("BMP", "ICO"); empty when it cannot.
QByteArray encoded(const QImage& image, const char* format);
// A drawn figure as the course keeps its screenshots: a bitmap of 256 colours,
// a third of the bytes.
QByteArray figureBitmap(const QImage& image);

// Writes the demo file of an entry at `file` (a folder for a folder entry).
bool writeContentEntry(const app::ContentEntry& entry, const QString& file, QString& why);
// Why the bytes are not a usable file of the entry's kind; empty when they are.
QString checkContent(const app::ContentEntry& entry, const QByteArray& bytes);

}  // namespace larventa_tool
