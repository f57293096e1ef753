#pragma once
// The environment articles and their illustrations, one row per item in panel
// and button order.
#include "viewers/picture_window.h"

#include <span>

namespace environment {

struct ArticleRow {
  const char* panel;    // Panel11 .. Panel15
  const char* caption;  // the panel's caption
  const char* title;    // shown in Panel9
  bool pictures;        // picture buttons shown (articles 2-4) or Image1 (articles 1 and 5)
  const char* file;
};

struct IllustrationRow {
  int button;   // 1..8: Panel16 .. Panel23
  int article;  // 2, 3 or 4
  viewers::IllustrationRow row;
};

constexpr int kArticles = 5;
constexpr int kPictureButtons = 8;

std::span<const ArticleRow> articles();
std::span<const IllustrationRow> illustrations();

}  // namespace environment
