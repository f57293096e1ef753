#pragma once
// The lab-work window: a tool window with one read-only text area.
#include "platform/vcl/form.h"

namespace viewers {

class TAboutBox3 : public vcl::TForm {
  Q_OBJECT
 public:
  TAboutBox3();
};

// Close the window, load the text, show it. A failed load leaves it hidden
// with its previous text.
void showLabWork(vcl::TForm* window, const QString& path);

}  // namespace viewers
