#include "viewers/lab_work_window.h"

#include "platform/vcl/design.h"

#include <array>

namespace viewers {

namespace {
namespace d = vcl::design;

constexpr vcl::FormDesign kLabWork{"   ЛАБОРАТОРНЫЕ РАБОТЫ", 440, 332, vcl::TBorderStyle::bsToolWindow,
                                   vcl::TPosition::poDesigned, 1795367, "MS Sans Serif", 11, false, false};

constexpr std::array<vcl::ControlDesign, 2> kControls{{
    {vcl::Kind::RichEdit, "RichEdit1", nullptr, 2, 8, 435, 313, "RichEdit1", vcl::clWindow},
    {vcl::Kind::Button, "OKButton", nullptr, 180, 300, 75, 25, "OK", vcl::kParentColor, {}, d::Hidden},
}};
}  // namespace

TAboutBox3::TAboutBox3() : vcl::TForm(QStringLiteral("AboutBox3"), kLabWork) { vcl::build(this, kControls); }

void showLabWork(vcl::TForm* window, const QString& path) {
  window->Close();
  window->control<vcl::TRichEdit>(QStringLiteral("RichEdit1"))->LoadFromFile(path);
  window->SetVisible(true);
}

}  // namespace viewers
