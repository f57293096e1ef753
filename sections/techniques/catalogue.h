#pragma once
// The practical techniques as tables: the two lists' cells, the lab works, the
// 68 topics and their 468 illustrations, one row per item in the lists' order.
#include "sections/common/topic_reader.h"
#include "viewers/picture_window.h"

#include <array>
#include <optional>
#include <span>

namespace techniques {

// What a cell of a list column holds, which decides its look.
enum class Cell {
  GroupHeader,       // above row 1, MS Sans Serif -11
  SmallGroupHeader,  // the same in height -9
  Topic,             // white Arial, left-aligned, answers a click
  ArialSubgroup,     // inert sub-group header in Arial -12
  SansSubgroup,      // inert sub-group header in MS Sans Serif -11
};

struct ListCell {
  int column;  // 1..4
  int row;     // 0 for the group header, 1..10
  const char* panel;
  const char* caption;
  Cell kind;
  int index = -1;        // topic index of a topic panel
  vcl::TColor color = 0;  // a colour of its own instead of the column's (0: none)
};

struct LabWorkRow {
  const char* button;
  int group;
  const char* file;
  int width = 161;
  const char* fontFamily = "Arial";
};

struct ListTable {
  const char* form;
  std::span<const ListCell> cells;
  std::array<vcl::TColor, 4> columnColors;
  std::span<const LabWorkRow> labWorks;
};

constexpr int kRegisterSize = 80;
constexpr int kTopics = 68;
constexpr int kPictures = 468;
constexpr int kPictureButtons = 10;

const ListTable& listI();
const ListTable& listII();

// The reader's topics in ascending index.
std::span<const common::ReaderTopic> topics();
// "doc\priem\priemG\priemNN.rtf" for group G and topic number NN.
QString articlePath(int index);

// The file rule of a row without one of its own: "doc\priem\priemG\picture\picNNk.bmp".
using PictureRow = common::TopicPicture;

std::span<const PictureRow> pictureRows();
viewers::Illustration illustrationOf(const PictureRow& row);
// The illustration of picture k of the topic, if the topic has one.
std::optional<viewers::Illustration> illustration(int index, int k);

}  // namespace techniques
