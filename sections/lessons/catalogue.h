#pragma once
// The ten lessons as tables: the menu's buttons and topic panels, the lessons
// and their 74 illustrations, one row per item in lesson order.
#include "sections/common/topic_reader.h"
#include "viewers/picture_window.h"

#include <optional>
#include <span>

namespace lessons {

constexpr int kLessons = 10;
constexpr int kPictures = 74;
constexpr int kPictureButtons = 8;

// One cell of the menu's grid: the lesson button and the inert topic panel beside it.
struct MenuCell {
  const char* button;
  const char* buttonCaption;
  const char* panel;
  const char* panelCaption;
  int flag;
  int panelWidth = 226;
};

std::span<const MenuCell> menuCells();
std::span<const common::ReaderTopic> lessonRows();
// "doc\urok\urokNN\urokNN.rtf" for lesson NN.
QString articlePath(int flag);

// One illustration, index the lesson's flag; the file is "doc\urok\urokNN\picNNk.bmp".
using PictureRow = common::TopicPicture;

std::span<const PictureRow> pictureRows();
viewers::Illustration illustrationOf(const PictureRow& row);
std::optional<viewers::Illustration> illustration(int flag, int k);

}  // namespace lessons
