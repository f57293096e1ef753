#pragma once
// The buttons that start a spreadsheet program beside the course, each with its
// application slot. Any failure shows only the one plain message.
namespace viewers {

constexpr int kArticlesSlot = 1;        // environment articles and macros windows
constexpr int kTechniqueReaderSlot = 2;
constexpr int kLessonReaderSlot = 3;

void launchExcel(int slot);

}  // namespace viewers
