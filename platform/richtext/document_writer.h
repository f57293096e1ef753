#pragma once
#include "platform/richtext/document_model.h"

class QTextDocument;

namespace richtext::detail {

// Replaces doc's content with model, through one QTextCursor edit block with
// undo switched off (the reload of a text area is not an undoable edit).
void writeDocument(const Document& model, QTextDocument& doc);

}  // namespace richtext::detail
