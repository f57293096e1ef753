#pragma once
// The rich-text load behind TRichEdit: the document in bytes into doc.
#include <QByteArray>
#include <QTextDocument>

namespace vcl {

constexpr qint64 kMaxRichTextBytes = qint64(64) << 20;

// Replaces doc's content; false when the bytes are neither readable rich text
// nor text (the caller reports "Failed to Load Stream").
bool loadRichText(const QByteArray& bytes, QTextDocument& doc);

}  // namespace vcl
