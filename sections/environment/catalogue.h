#pragma once
// The environment articles and their illustrations, one row per item in panel
// and button order.
#include "sections/common/article_window.h"

#include <span>

namespace environment {

using ArticleRow = common::ArticleRow;
// button 1..8: Panel16 .. Panel23; article 2, 3 or 4.
using IllustrationRow = common::ArticleIllustration;

constexpr int kArticles = 5;
constexpr int kPictureButtons = 8;

std::span<const ArticleRow> articles();
std::span<const IllustrationRow> illustrations();

}  // namespace environment
