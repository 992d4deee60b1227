// The wxWidgets implementation of the GUI layer.
#pragma once

#include <memory>

#include <platform/gui/gui.h>

namespace kxgui {

// Starts wxWidgets on the display of the environment. Null when there is no
// display to open; the program then reports it and ends. Once per process;
// the returned object shuts wxWidgets down when destroyed, after the
// windows it made.
std::unique_ptr<Gui> StartWxGui(int& argc, char** argv);

// For tests on a display: selects item `index` of a Tab or combo control as
// the user's click would, notifications included.
void ChooseAsUser(Window& window, int id, int index);

}  // namespace kxgui
