#include "viewers/picture_window.h"

#include "platform/vcl/design.h"

#include <array>

namespace viewers {

namespace {
namespace d = vcl::design;

constexpr vcl::FormDesign kPictureWindow{"Название", 298, 213, vcl::TBorderStyle::bsToolWindow,
                                         vcl::TPosition::poDesigned, vcl::clWhite, "MS Sans Serif", -11,
                                         false, false};

constexpr std::array<vcl::ControlDesign, 1> kImage1{{
    {vcl::Kind::Image, "Image1", nullptr, 16, 21, 265, 185, "", vcl::kParentColor, {}, d::Proportional | d::Transparent},
}};
constexpr std::array<vcl::ControlDesign, 1> kImage1Covering{{
    {vcl::Kind::Image, "Image1", nullptr, -2, -2, 300, 215, "", vcl::kParentColor, {}, d::Proportional | d::Transparent},
}};
}  // namespace

TAboutBox1::TAboutBox1() : vcl::TForm(QStringLiteral("AboutBox1"), kPictureWindow) { vcl::build(this, kImage1); }

TAboutBox2::TAboutBox2() : vcl::TForm(QStringLiteral("AboutBox2"), kPictureWindow) {
  vcl::build(this, kImage1Covering);
}

void showIllustration(vcl::TForm* window, const Illustration& row) {
  auto* image = window->control<vcl::TImage>(QStringLiteral("Image1"));
  window->Close();
  window->SetWidth(row.windowWidth);
  window->SetHeight(row.windowHeight);
  window->SetCaption(row.caption);
  image->resize(row.imageWidth, image->height());
  image->resize(image->width(), row.imageHeight);
  image->LoadFromFile(row.bitmap);
  window->SetVisible(true);
}

}  // namespace viewers
