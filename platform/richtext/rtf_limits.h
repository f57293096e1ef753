#pragma once
// Bounds on what one load may read and build. The first group fails the load
// (the input is not an article the course could show); the second degrades
// the one thing that exceeds it and reads on.
#include <QtGlobal>

namespace richtext {

// Failing limits.
inline constexpr qsizetype kMaxInputBytes = qsizetype(32) << 20;
inline constexpr int kMaxGroupDepth = 256;            // nested "{" groups
inline constexpr qsizetype kMaxParagraphs = 100'000;  // body and cell paragraphs together
inline constexpr qsizetype kMaxTableCells = 20'000;   // rows x columns over all tables
inline constexpr qsizetype kMaxRuns = 200'000;        // stretches of one format, pictures included

// Degrading limits.
inline constexpr int kMaxTableColumns = 64;            // further cells of a row join its last cell
inline constexpr int kMaxTableEntries = 4'096;         // font and colour table entries; more are ignored
inline constexpr int kMaxControlWordLength = 32;       // a longer control word is unknown, so ignored
inline constexpr qsizetype kMaxPictureBytes = qsizetype(16) << 20;    // larger data: an empty frame
inline constexpr int kMaxPictureSide = 4'096;                          // pixels on screen, each side
inline constexpr qsizetype kMaxPictureMemory = qsizetype(64) << 20;   // decoded pixels per document;
                                                                       // beyond it pictures are blank

}  // namespace richtext
