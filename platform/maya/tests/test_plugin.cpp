// A plug-in the host tests load: one file translator and two commands, each
// telling through its output what the host handed it.
#include <maya/anim.h>
#include <maya/plugin.h>

// extern "C" keeps these names unmangled and default visibility keeps them exported even in a
// build that hides symbols: Maya finds the entry points by name in the loaded library.
#define KX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

const char kTranslator[] = "KxTestTranslator";

// Its arguments in order, then the host version.
class ListCommand : public MPxCommand {
 public:
  MStatus doIt(const MArgList& args) override {
    MStringArray out;
    for (unsigned i = 0; i < args.length(); ++i) out.append(args.asString(i));
    out.append(MGlobal::mayaVersion());
    clearResult();
    setResult(out);
    return MStatus::kSuccess;
  }
};

// The DAG as the plug-in walks it.
class WalkCommand : public MPxCommand {
 public:
  MStatus doIt(const MArgList&) override {
    MStringArray out;
    for (MItDag it(MItDag::kDepthFirst); !it.isDone(); it.next()) out.append(it.fullPathName());
    clearResult();
    setResult(out);
    return MStatus::kSuccess;
  }
};

// A key on moveX at frame 30, a.translateY set to 7 and the current time
// moved to 12: changes a scene dump shows.
class AnimateCommand : public MPxCommand {
 public:
  MStatus doIt(const MArgList&) override {
    MSelectionList list;
    MObject curve, node;
    // The order of the two adds fixes the indexes used below: moveX is 0 and a is 1. A scene
    // without either node fails here, before anything has been changed.
    if (!list.add("moveX") || !list.add("a")) return MStatus::kFailure;
    list.getDependNode(0, curve);
    list.getDependNode(1, node);
    MStatus status;
    MFnAnimCurve keys(curve, &status);
    if (!status) return status;
    // addKey() returns the key's index, so its outcome comes back through the status argument. The
    // time is given in the interface's unit, so 30 means frame 30 whatever the frame rate.
    keys.addKey(MTime(30, MTime::uiUnit()), 5, MFnAnimCurve::kTangentLinear, MFnAnimCurve::kTangentLinear, &status);
    if (!status) return status;
    status = MFnDependencyNode(node).findPlug("translateY").setValue(7.0);
    if (!status) return status;
    return MAnimControl::setCurrentTime(MTime(12, MTime::uiUnit()));
  }
};

// Writes no file: it prints the name, mode, options, selection and auto-key state to the error
// stream, where a test can read what the host passed in.
class Writer : public MPxFileTranslator {
 public:
  MStatus writer(const MFileObject& file, const MString& options, FileAccessMode mode) override {
    MString line = MString("writer ") + file.resolvedName() + " mode ";
    line += static_cast<int>(mode);
    line += " options ";
    line += options;
    MStatus().perror(line);
    MSelectionList selection;
    MGlobal::getActiveSelectionList(selection);
    // The selection is listed for an export of the selection alone; in the other modes nothing is
    // printed about it, even when nodes are selected.
    if (mode == kExportActiveAccessMode)
      for (MItSelectionList it(selection, MFn::kDagNode); !it.isDone(); it.next()) {
        MDagPath path;
        it.getDagPath(path);
        MStatus().perror(MString("selected ") + path.fullPathName());
      }
    // Starts at -1 so that a query that sets nothing can be told from a real 0 or 1. The query has
    // to run before the switch-off below, or the line would report the writer's own change.
    int autoKey = -1;
    MGlobal::executeCommand("autoKeyframe -query -state", autoKey);
    MGlobal::executeCommand("autoKeyframe -state false");
    MString state = "auto keyframe was ";
    state += autoKey;
    MStatus().perror(state);
    return MStatus::kSuccess;
  }
  bool haveWriteMethod() const override { return true; }
  MString defaultExtension() const override { return "kxt"; }
};

// Maya calls these creators for a new object and takes charge of deleting it, so each returns a
// plain new.
void* CreateWriter() { return new Writer; }
void* CreateList() { return new ListCommand; }
void* CreateWalk() { return new WalkCommand; }
void* CreateAnimate() { return new AnimateCommand; }

bool Japanese() {
  MString language;
  MGlobal::executeCommand("about -uiLanguage", language);
  return language == "ja_JP";
}

}  // namespace

KX_EXPORT const char MApiVersion[] = "201000";

KX_EXPORT MStatus initializePlugin(MObject object) {
  MFnPlugin translatorSet(object, "KX", "1.0", "Any");
  // The last argument is Maya's requiresFullMel; it is true because writer() runs MEL commands.
  MStatus status = translatorSet.registerFileTranslator(kTranslator, nullptr, CreateWriter, "kxTestOpts", nullptr,
                                                        true);
  if (!status) status.perror(MString(kTranslator) + ": registerFileTranslator");
  const struct {
    const char* name;
    MCreatorFunction creator;
  } commands[] = {{"kxTestList", CreateList}, {"kxTestWalk", CreateWalk}, {"kxTestAnimate", CreateAnimate}};
  for (const auto& command : commands) {
    MFnPlugin commandSet(object, "KX", "1.0", "Any");
    status = commandSet.registerCommand(command.name, command.creator);
    if (!status) {
      status.perror(MString(command.name) + ": registerCommand");
      return status;
    }
  }
  // "KxTestPlugin is loaded." in Shift_JIS for a Japanese interface.
  MStatus().perror(Japanese() ? "KxTestPlugin \x82\xAA\x83\x8D\x81\x5B\x83\x68\x82\xB3\x82\xEA\x82\xBD\x81\x42"
                              : "KxTestPlugin is loaded.");
  MGlobal::executeCommand("resetAE");
  return status;
}

KX_EXPORT MStatus uninitializePlugin(MObject object) {
  MFnPlugin plugin(object, "Unknown", "Unknown", "Any");
  MStatus status = plugin.deregisterFileTranslator(kTranslator);
  if (!status) status.perror(MString(kTranslator) + ": deregisterFileTranslator");
  // A failure is printed and the loop goes on, so one command that cannot be removed does not keep
  // the rest registered.
  for (const char* name : {"kxTestList", "kxTestWalk", "kxTestAnimate"}) {
    status = plugin.deregisterCommand(name);
    if (!status) status.perror(MString(name) + ": deregisterCommand");
  }
  MStatus().perror("KxTestPlugin is unloaded.");
  MGlobal::executeCommand("resetAE");
  return status;
}
