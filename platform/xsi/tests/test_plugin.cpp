// A small plug-in the tests load: one command with three text arguments
// and one menu item, which log what they get and write into the scene.
#include <xsi/plugin.h>

using namespace XSI;

XSIPLUGINCALLBACK CStatus XSILoadPlugin(PluginRegistrar& reg) {
  reg.PutAuthor(L"KX");
  reg.PutName(L"KX Test Plug-in");
  reg.PutVersion(1, 0);
  reg.RegisterCommand(L"KxTest", L"KxTest");
  reg.RegisterCommand(L"KxMute", L"KxMute");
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

// KxMute object key: mutes the object's envelope, switches the shape
// combiner's result off and solos the key, the way an exporter reads one
// shape at a time, and logs the first moved point's height.
XSIPLUGINCALLBACK CStatus KxMute_Init(CRef& in) {
  Context context(in);
  ArgumentArray args = Command(context.GetSource()).GetArguments();
  args.Add(L"object", CValue(L""));
  args.Add(L"key", CValue(L""));
  return CStatus::OK;
}

XSIPLUGINCALLBACK CStatus KxMute_Execute(CRef& in) {
  Context context(in);
  CValueArray args = context.GetAttribute(L"Arguments");
  Application app;
  CRef ref;
  if (!ref.Set(CString(args[0])).Succeeded()) return CStatus::Fail;
  X3DObject object(ref);
  CRefArray envelopes = object.GetEnvelopes();
  for (long i = 0; i < envelopes.GetCount(); ++i) Envelope(envelopes[i]).PutParameterValue(L"Mute", CValue(true));

  CRef combinerRef;
  combinerRef.Set(object.GetFullName() + L".polymsh.clustershapecombiner");
  Operator combiner(combinerRef);
  if (combiner.IsValid()) {
    CRefArray ports = combiner.GetInputPorts();
    for (long i = 0; i < ports.GetCount(); ++i) {
      Port port(ports[i]);
      if (SIObject(port.GetTarget()).GetName() == CString(args[1]))
        combiner.PutParameterValue(L"SoloIndex", CValue(port.GetGroupInstance() + 1));
    }
    combiner.PutParameterValue(L"ShowResult", CValue(false));
  }
  PolygonMesh mesh(object.GetActivePrimitive().GetGeometry());
  MATH::CVector3Array positions = mesh.GetPoints().GetPositionArray();
  for (long i = 0; i < positions.GetCount(); ++i)
    app.LogMessage(L"point " + CString(CValue(static_cast<int>(i))) + L" y " + CString(CValue(positions[i].GetY())));
  return CStatus::OK;
}
