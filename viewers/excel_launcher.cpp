#include "viewers/excel_launcher.h"

#include "platform/launcher/launcher.h"
#include "platform/vcl/application.h"

namespace viewers {

void launchExcel(int slot) {
  if (!launcher::launch(slot)) vcl::ShowMessage(launcher::kFailureMessage);
}

}  // namespace viewers
