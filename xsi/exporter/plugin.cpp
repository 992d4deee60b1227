// Entries of the Xsi60ExportZqr plug-in: registration of the command
// "ExportZQR" and the menu item "Export ZQR...", and their callbacks.
#include <xsi/plugin.h>

#include "export_driver.h"
#include "xe/cstring_ex.h"

using namespace XSI;

XSIPLUGINCALLBACK CStatus XSILoadPlugin(PluginRegistrar& registrar) {
  registrar.PutAuthor(L"KX Graphics Section");
  registrar.PutName(L"ZQR Export Plug-in");
  registrar.PutVersion(1, 0);
  registrar.RegisterCommand(L"ExportZQR", L"ExportZQR");
  registrar.RegisterMenu(siMenuMainFileExportID, L"CPPExportZQRCommand", false, false);
  return CStatus::OK;
}

XSIPLUGINCALLBACK CStatus CPPExportZQRCommand_Init(CRef& in) {
  Menu menu(Context(in).GetSource());
  MenuItem item;
  menu.AddCallbackItem(L"Export ZQR...", L"OnExportZQRMenu", item);
  return CStatus::OK;
}

XSIPLUGINCALLBACK CStatus ExportZQR_Init(CRef& in) {
  Command command(Context(in).GetSource());
  ArgumentArray args = command.GetArguments();
  args.Add(L"kxr", CValue(L""));
  args.Add(L"out", CValue(L""));
  args.Add(L"fname", CValue(L""));
  return CStatus::OK;
}

// A scripted export whose scene file was not written answers Fail, so the
// script (and a batch run) sees it.
XSIPLUGINCALLBACK CStatus ExportZQR_Execute(CRef& in) {
  CValueArray args = Context(in).GetAttribute(L"Arguments");
  auto text = [&args](long i) {
    return i < args.GetCount() ? xsiexp::CStringToMultiByte(CString(args[i])) : std::string();
  };
  std::string kxr = text(0), out = text(1), fname = text(2);
  if (kxr.empty() && out.empty() && fname.empty()) return xsiexp::ExportZQRInteractive() ? CStatus::OK : CStatus::Fail;
  return xsiexp::ExportZQRScripted(kxr, out, fname) ? CStatus::OK : CStatus::Fail;
}

XSIPLUGINCALLBACK CStatus OnExportZQRMenu(CRef&) {
  return xsiexp::ExportZQRInteractive() ? CStatus::OK : CStatus::Fail;
}
