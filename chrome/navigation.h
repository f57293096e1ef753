#pragma once
// The navigation operations every main window uses.
#include "chrome/main_window.h"

namespace chrome {

// Start window -> target: minimise and disable the start window, pause 50 ms
// (the pause blocks the thread: no event is handled in between), show the target.
void leaveStartWindow(vcl::TForm* target);
// Close the window's picture windows, hide it, show the target.
void switchWindows(ChromeForm* from, vcl::TForm* target);
// Close the window's picture windows, hide it, restore and enable the start window.
void goHome(ChromeForm* from);
// The exit cue (if any), then "Вы хотите выйти из программы?"; Yes closes the start window.
void exitConfirmation(ChromeForm* from);
// The start window moved into the always-on-top layer and straight out again.
void restackStartWindow();
// Closes the picture windows listed for the window, in order.
void closePictureWindows(const ChromeForm* from);

// Binds the chrome's controls: section items, footer button (mode, home, or
// the window's back button handler), home image, About and Exit items.
void wireNavigation(ChromeForm* form);

}  // namespace chrome
