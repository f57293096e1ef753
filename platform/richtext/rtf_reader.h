#pragma once
// The rich-text reader behind the text areas: an article file's bytes become
// the whole content of a QTextDocument.
//
// Bytes that begin with "{\rtf" are read as RTF (see README.md for what is
// understood); anything else is plain text, UTF-8 when it is valid UTF-8 and
// Windows-1251 otherwise. A file that is neither (NUL bytes outside \bin data,
// or beyond the limits of rtf_limits.h) fails, and the caller shows
// "Failed to Load Stream". A truncated RTF file yields what it holds.
#include <QByteArrayView>
#include <QString>
#include <optional>

class QTextDocument;

namespace richtext {

// The text area's own font, used for plain text and for RTF without a font
// table: "MS Sans Serif" at a height of 11 pixels (8 points on the screen).
inline constexpr char kDefaultFontFamily[] = "MS Sans Serif";
inline constexpr int kDefaultFontPixelSize = 11;

// Why a load failed: a message for logs and tests, and the byte offset where
// the reader gave up.
struct LoadError {
  QString message;
  qsizetype offset = 0;
};

// Replaces doc's whole content (text, formats, image resources) with the
// document in bytes. On error doc is left untouched and the error returned.
// Time is linear in bytes.size(); memory is bounded by rtf_limits.h.
std::optional<LoadError> load(QByteArrayView bytes, QTextDocument& doc);

// The text as larventa-tool prints it: paragraphs one a line, table rows one a
// line with their cells separated by a tab, a picture as "[picture WxH]" in
// pixels, a line break inside a paragraph as a new line.
QString plainText(const QTextDocument& doc);

}  // namespace richtext
