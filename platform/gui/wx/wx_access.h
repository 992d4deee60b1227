// For the wx files of the layer beside gui_wx.cpp: the wx windows behind a
// Window, to put further controls on it.
#pragma once

#include <platform/gui/gui.h>

class wxWindow;
class wxTopLevelWindow;

namespace kxgui {

// The panel that fills the window's client area (a page's own panel).
wxWindow* WxPanelOf(Window& window);
wxTopLevelWindow* WxTopOf(Window& window);

}  // namespace kxgui
