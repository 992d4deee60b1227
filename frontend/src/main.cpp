/*
 * Hands the arguments, wx starter and standard streams to RunProgramWithDialogs.
 */
#include <cstdio>

#include <platform/gui/gui_wx.h>

#include "frontend/dialogs.h"

int main(int argc, char** argv) {
  return zqkg::RunProgramWithDialogs(argc, argv, &kxgui::StartWxGui, stdout, stderr);
}
