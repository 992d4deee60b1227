// A small plug-in the tests load: one command with three text arguments
// and one menu item, which log what they get and write into the scene.
#include <xsi/plugin.h>

using namespace XSI;

XSIPLUGINCALLBACK CStatus XSILoadPlugin(PluginRegistrar& reg) {
  reg.PutAuthor(L"KX");
  reg.PutName(L"KX Test Plug-in");
  reg.PutVersion(1, 0);
  reg.RegisterCommand(L"KxTest", L"KxTest");
  reg.RegisterMenu(siMenuMainFileExportID, L"KxTestMenu", false, false);
  Application().LogMessage(L"KX Test Plug-in loaded");
  return CStatus::OK;
}

XSIPLUGINCALLBACK CStatus KxTest_Init(CRef& in) {
  Context context(in);
  Command command(context.GetSource());
  ArgumentArray args = command.GetArguments();
  args.Add(L"kxr", CValue(L""));
  args.Add(L"out", CValue(L""));
  args.Add(L"fname", CValue(L""));
  return CStatus::OK;
}

// Logs the arguments, moves the current frame to 7 and records the file
// name in a custom property "KxResult" on the first top object.
XSIPLUGINCALLBACK CStatus KxTest_Execute(CRef& in) {
  Context context(in);
  CValueArray args = context.GetAttribute(L"Arguments");
  Application app;
  CString line = L"kxr=";
  line += CString(args[0]) + L" out=" + CString(args[1]) + L" fname=" + CString(args[2]);
  app.LogMessage(line);
  if (CString(args[0]) == L"fail") return CStatus::Fail;

  CRefArray props = app.GetActiveProject().GetProperties();
  ProjectItem playControl(props.GetItem(CString(L"Play Control")));
  playControl.PutParameterValue(L"current", CValue(7.0));
  app.LogMessage(L"current " + CString(playControl.GetParameterValue(L"current")), siWarningMsg);

  CRefArray top = app.GetActiveSceneRoot().GetChildren();
  if (top.GetCount() > 0) {
    X3DObject object(top[0]);
    CustomProperty result(object.GetProperties().GetItem(CString(L"KxResult")));
    if (!result.IsValid()) object.AddCustomProperty(L"KxResult", false, result);
    Parameter written = result.GetParameter(L"written");
    if (written.IsValid()) written.PutValue(args[2]);
    else result.AddParameter(L"written", siString, siPersistable, L"", L"", CValue(CString(args[2])), written);
  }
  context.PutAttribute(L"ReturnValue", CValue(true));
  return CStatus::OK;
}

XSIPLUGINCALLBACK CStatus KxTestMenu_Init(CRef& in) {
  Context context(in);
  Menu menu(context.GetSource());
  MenuItem item;
  menu.AddCallbackItem(L"Export Test...", L"OnKxTestMenu", item);
  return CStatus::OK;
}

// Runs the command through the host with the menu's own arguments.
XSIPLUGINCALLBACK CStatus OnKxTestMenu(CRef&) {
  Application app;
  app.LogMessage(L"menu");
  CValueArray args;
  args.Add(CValue(L"menu.kxr"));
  CValue result;
  CStatus status = app.ExecuteCommand(L"KxTest", args, result);
  app.LogMessage(L"returned " + CString(result));
  return status;
}
