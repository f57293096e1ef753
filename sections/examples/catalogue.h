#pragma once
// The forty function examples as one table, row k for example k: what the
// list shows, what the viewer shows and the files it touches. Columns that
// follow a rule from the example's group and position are computed.
#include "viewers/picture_window.h"

#include <QString>
#include <span>

namespace examples {

constexpr int kExamples = 40;

struct ExampleRow {
  int k;                     // example number, flag of the example register
  const char* panel;         // the list's panel (designer numbers do not follow k)
  const char* listCaption;   // the panel's caption
  char category;             // M, P, S, T, E or L
  const char* title;         // the viewer's title bar
  const char* functionCaption;  // the function picture window's caption
  int functionWidth;         // the function picture window
  int functionHeight;
};

std::span<const ExampleRow> rows();
const ExampleRow& row(int k);

int group(int k);     // 1..4
int position(int k);  // 1..10
QString tag(int k);   // "1:01"
QString fileNumber(int k);  // "101"

QString categoryText(int k);
QString saveAndOpenLine(int k);
QString articleFile(int k);
QString workingFile(int k);
QString savedFile(int k);
QString sampleFile(int k);
QString workCaption(int k);
QString sampleCaption(int k);
QString notSavedMessage(int k);
viewers::Illustration functionPicture(int k);
viewers::Illustration viewPicture(int k);

// The workbook every "СОЗДАТЬ" starts from.
inline constexpr char kBlankWorkbook[] = "doc\\prim\\oper000";

}  // namespace examples
