// The plug-in side: registrations, commands, translators, files, and the
// host's switches over them.
#include "scene.h"

#include <algorithm>
#include <unistd.h>

using kxmaya::detail::Access;
using kxmaya::detail::ParseBool;
using kxmaya::detail::SetStatus;
using kxmaya::detail::Host;
using kxmaya::detail::Registration;

namespace {

// The pointer goes into the vector, so it is good only until a registration is added or removed.
// Null means the name is free, which is how the register calls use it.
Registration* FindRegistration(std::vector<Registration>& list, const std::string& name) {
  for (Registration& r : list)
    if (r.name == name) return &r;
  return nullptr;
}

}  // namespace

namespace kxmaya::detail {
// Lets registerCommand refuse a name that a built-in command already has.
bool IsBuiltinCommand(const std::string& name);
}

// ---- MArgList

unsigned MArgList::length(MStatus* status) const {
  SetStatus(status, MStatus::kSuccess);
  return static_cast<unsigned>(words_.size());
}

// The index is checked before the word is read; past the end the result is an empty string with
// kInvalidParameter. An empty word gives the same string with success, so only the status tells
// the two apart.
MString MArgList::asString(unsigned index, MStatus* status) const {
  SetStatus(status, index < words_.size() ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return index < words_.size() ? words_[index] : MString();
}

// A word that is not an integer and a missing word both give 0 with kInvalidParameter. The range
// test stands first, so isInt is not asked of a word that does not exist.
int MArgList::asInt(unsigned index, MStatus* status) const {
  bool ok = index < words_.size() && words_[index].isInt();
  SetStatus(status, ok ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return ok ? words_[index].asInt() : 0;
}

double MArgList::asDouble(unsigned index, MStatus* status) const {
  bool ok = index < words_.size() && words_[index].isDouble();
  SetStatus(status, ok ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return ok ? words_[index].asDouble() : 0;
}

// Starts as false because ParseBool is not called at all when the index is out of range.
bool MArgList::asBool(unsigned index, MStatus* status) const {
  bool value = false;
  bool ok = index < words_.size() && ParseBool(words_[index].str(), &value);
  SetStatus(status, ok ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return value;
}

MStatus MArgList::addArg(const MString& word) {
  words_.push_back(word);
  return MStatus::kSuccess;
}

// ---- MPxCommand

MPxCommand::~MPxCommand() = default;
// The defaults belong together: a command that overrides none of them says it cannot be undone,
// and undo and redo report failure. One that returns true from isUndoable has to supply both.
MStatus MPxCommand::undoIt() { return MStatus::kFailure; }
MStatus MPxCommand::redoIt() { return MStatus::kFailure; }
bool MPxCommand::isUndoable() const { return false; }
bool MPxCommand::hasSyntax() const { return false; }

// The result lives in the host, not in the command, so it survives the deletion of the command at
// the end of RunPluginCommand. Each setResult replaces the whole value, and its type with it.
void MPxCommand::clearResult() { Host::Get().result = std::monostate(); }
void MPxCommand::setResult(const MString& value) { Host::Get().result = value.str(); }
// Null becomes an empty string, since building a std::string from a null pointer is undefined.
void MPxCommand::setResult(const char* value) { Host::Get().result = std::string(value ? value : ""); }
void MPxCommand::setResult(int value) { Host::Get().result = value; }
// Kept as the integer 1 or 0, so a reader of the result finds a bool in the same form as an int.
void MPxCommand::setResult(bool value) { Host::Get().result = value ? 1 : 0; }
void MPxCommand::setResult(double value) { Host::Get().result = value; }

// Converted to plain strings, because a vector of std::string is the list form that appendToResult
// extends.
void MPxCommand::setResult(const MStringArray& value) {
  std::vector<std::string> list;
  for (const MString& s : value.items()) list.push_back(s.str());
  Host::Get().result = std::move(list);
}

void MPxCommand::setResult(const MIntArray& value) { Host::Get().result = value.items(); }
void MPxCommand::setResult(const MDoubleArray& value) { Host::Get().result = value.items(); }

// The new shape depends on what is held. After setResult("a"), appending "b" gives the list a, b,
// and appending "c" extends that list. With no result set, the value starts a list of one.
void MPxCommand::appendToResult(const MString& value) {
  auto& result = Host::Get().result;
  if (auto* list = std::get_if<std::vector<std::string>>(&result)) {
    list->push_back(value.str());
  } else if (auto* text = std::get_if<std::string>(&result)) {
    // The new vector copies the old text before the assignment replaces it; text points into the
    // result and must not be used afterwards.
    result = std::vector<std::string>{*text, value.str()};
  } else {
    result = std::vector<std::string>{value.str()};
  }
}

// ---- Files and translators

MStatus MFileObject::setRawFullName(const MString& fullName) {
  full_ = fullName.str();
  return MStatus::kSuccess;
}

MString MFileObject::rawFullName() const { return MString(full_); }
MString MFileObject::fullName() const { return MString(full_); }

// A relative name is put behind the working directory: "scenes/a.ma" in /work gives
// "/work/scenes/a.ma". The text is just joined, so "." and ".." stay in it and the file need not
// exist. The answer can change when the process changes directory.
MString MFileObject::resolvedFullName() const {
  if (full_.empty() || full_[0] == '/') return MString(full_);
  char cwd[4096];
  // If the directory cannot be read or does not fit the buffer, the name comes back as it was
  // given.
  if (!getcwd(cwd, sizeof cwd)) return MString(full_);
  return MString(std::string(cwd) + "/" + full_);
}

// Without a slash rfind returns npos, and adding 1 wraps to 0, so the whole name is kept.
MString MFileObject::name() const { return MString(full_.substr(full_.rfind('/') + 1)); }
MString MFileObject::resolvedName() const { return name(); }

// The final slash stays, so path() followed by name() gives the full name again: "scenes/a.ma"
// splits into "scenes/" and "a.ma". A bare file name has an empty path.
MString MFileObject::path() const {
  size_t slash = full_.rfind('/');
  return slash == std::string::npos ? MString() : MString(full_.substr(0, slash + 1));
}

// Unlike path(), this works on the resolved name, so a bare "a.ma" in /work gives "/work/".
MString MFileObject::resolvedPath() const {
  std::string full = resolvedFullName().str();
  size_t slash = full.rfind('/');
  return slash == std::string::npos ? MString() : MString(full.substr(0, slash + 1));
}

MPxFileTranslator::~MPxFileTranslator() = default;
// The base translator can do nothing: both transfers fail, and the matching have methods say so. A
// translator that overrides reader or writer has to override haveReadMethod or haveWriteMethod as
// well, to keep the two in step.
MStatus MPxFileTranslator::reader(const MFileObject&, const MString&, FileAccessMode) { return MStatus::kFailure; }
MStatus MPxFileTranslator::writer(const MFileObject&, const MString&, FileAccessMode) { return MStatus::kFailure; }
bool MPxFileTranslator::haveReadMethod() const { return false; }
bool MPxFileTranslator::haveWriteMethod() const { return false; }
bool MPxFileTranslator::haveNamespaceSupport() const { return false; }
bool MPxFileTranslator::haveReferenceMethod() const { return false; }
MString MPxFileTranslator::defaultExtension() const { return MString(); }
MString MPxFileTranslator::filter() const { return MString("*.*"); }
bool MPxFileTranslator::canBeOpened() const { return true; }
// By default no file is claimed, whatever its name or first bytes.
MPxFileTranslator::MFileKind MPxFileTranslator::identifyFile(const MFileObject&, const char*, short) const {
  return kNotMyFileType;
}

// ---- MFnPlugin

MFnPlugin::MFnPlugin(MObject& plugin, const char* vendor, const char* version, const char* requiredApiVersion,
                     MStatus* status)
    : vendor_(vendor), version_(version), apiVersion_(requiredApiVersion) {
  // The node is touched only if setObject accepted the object, as a rejected one leaves object_
  // null. A version of "Unknown" leaves the vendor and version already on the node alone, so a
  // second MFnPlugin made with that text does not overwrite them.
  MStatus s = setObject(plugin);
  SetStatus(status, s);
  const auto& node = Access::NodeOf(object_);
  if (s && version_ != "Unknown") {
    node->pluginVendor = vendor_.str();
    node->pluginVersion = version_.str();
  }
}

// Compares the exact kind. After a refusal object_ is null, which makes later registrations fail.
MStatus MFnPlugin::setObject(const MObject& object) {
  if (object.apiType() != MFn::kPlugin) {
    object_ = MObject();
    return MStatus::kInvalidParameter;
  }
  object_ = object;
  return MStatus::kSuccess;
}

// Refuses a null plug-in, a null creator, an empty name, a name set by RefuseRegistration and a
// name already taken. The unnamed parameters are accepted and ignored.
MStatus MFnPlugin::registerFileTranslator(const MString& name, const char*, MCreatorFunction creator, const char*,
                                          const char*, bool) {
  Host& host = Host::Get();
  if (object_.isNull() || !creator || name.length() == 0 || host.refused.count(name.str()) ||
      FindRegistration(host.translators, name.str()))
    return MStatus::kFailure;
  // The registration keeps a plain pointer to the plug-in's node; the owning pointer is the one in
  // host.plugins.
  host.translators.push_back({name.str(), creator, Access::NodeOf(object_).get()});
  return MStatus::kSuccess;
}

MStatus MFnPlugin::deregisterFileTranslator(const MString& name) {
  Host& host = Host::Get();
  // Comparing the sizes tells whether anything was removed, so an unknown name reports kFailure.
  size_t before = host.translators.size();
  std::erase_if(host.translators, [&](const Registration& r) { return r.name == name.str(); });
  return host.translators.size() < before ? MStatus::kSuccess : MStatus::kFailure;
}

// Follows the same rules as a translator, and also refuses the names of built-in commands.
// Commands and translators have separate lists, so one name may stand in both.
MStatus MFnPlugin::registerCommand(const MString& name, MCreatorFunction creator, MCreateSyntaxFunction) {
  Host& host = Host::Get();
  if (object_.isNull() || !creator || name.length() == 0 || host.refused.count(name.str()) ||
      FindRegistration(host.commands, name.str()) || kxmaya::detail::IsBuiltinCommand(name.str()))
    return MStatus::kFailure;
  host.commands.push_back({name.str(), creator, Access::NodeOf(object_).get()});
  return MStatus::kSuccess;
}

MStatus MFnPlugin::deregisterCommand(const MString& name) {
  Host& host = Host::Get();
  size_t before = host.commands.size();
  std::erase_if(host.commands, [&](const Registration& r) { return r.name == name.str(); });
  return host.commands.size() < before ? MStatus::kSuccess : MStatus::kFailure;
}

// Changes pluginName but not the node's own name, so LoadedPlugin finds the plug-in under either.
MStatus MFnPlugin::setName(const MString& name, bool) {
  if (object_.isNull()) return MStatus::kInvalidParameter;
  Access::NodeOf(object_)->pluginName = name.str();
  return MStatus::kSuccess;
}

MString MFnPlugin::name() const {
  return object_.isNull() ? MString() : MString(Access::NodeOf(object_)->pluginName);
}

MString MFnPlugin::vendor() const { return vendor_; }
MString MFnPlugin::version() const { return version_; }
MString MFnPlugin::apiVersion() const { return apiVersion_; }

// ---- The host's side

namespace kxmaya {

void SetOutputSink(std::function<void(const std::string&)> sink) { Host::Get().sink = std::move(sink); }

// The swap empties the host's list while handing it over, so each message is returned once and a
// second call right after gives an empty list.
std::vector<std::string> TakeMessages() {
  std::vector<std::string> out;
  out.swap(Host::Get().kept);
  return out;
}

// Takes effect at the next registration; a translator or command already registered under the name
// stays.
void RefuseRegistration(const std::string& name) { Host::Get().refused.insert(name); }
void FailCommand(const std::string& commandName) { Host::Get().failing.insert(commandName); }

// The counter goes back to zero as well, so n counts from this call and not from checks made
// earlier.
void InterruptAtCheck(int n) {
  Host::Get().interruptAt = n;
  Host::Get().interruptChecks = 0;
}

// Clears the refused and failing names and the interrupt. The output sink, kept messages, plug-ins
// and registrations are left in place.
void ResetHostSwitches() {
  Host& host = Host::Get();
  host.refused.clear();
  host.failing.clear();
  host.interruptAt = 0;
  host.interruptChecks = 0;
}

// The host keeps a share of the node, so it lives on when the returned object is gone, until
// ForgetPlugins. name and pluginName start out equal.
MObject CreatePluginObject(const std::string& name, const std::string& path) {
  auto node = std::make_shared<detail::Node>();
  node->name = name;
  node->kind = MFn::kPlugin;
  node->pluginName = name;
  node->pluginPath = path;
  Host::Get().plugins.push_back(node);
  return detail::Access::Object(node);
}

// Names come in order of registration: new ones are added at the end, and removal keeps the order
// of the rest.
std::vector<std::string> RegisteredTranslators() {
  std::vector<std::string> names;
  for (const auto& r : Host::Get().translators) names.push_back(r.name);
  return names;
}

std::vector<std::string> RegisteredCommands() {
  std::vector<std::string> names;
  for (const auto& r : Host::Get().commands) names.push_back(r.name);
  return names;
}

// Calls the creator anew each time and keeps no record of the object. The cast has no type check,
// so the creator's pointer must be one to MPxFileTranslator. Null comes back for an unknown name
// or when the creator returns null.
MPxFileTranslator* CreateTranslator(const std::string& name) {
  Registration* r = FindRegistration(Host::Get().translators, name);
  return r ? static_cast<MPxFileTranslator*>(r->creator()) : nullptr;
}

// The registrations go first, since they hold plain pointers to the plug-in nodes that the last
// line releases.
void ForgetPlugins() {
  Host& host = Host::Get();
  host.translators.clear();
  host.commands.clear();
  host.plugins.clear();
}

namespace detail {

// Runs a command a plug-in registered; false when none has the name.
bool RunPluginCommand(const std::string& name, const std::vector<std::string>& words, MStatus* status) {
  Registration* r = FindRegistration(Host::Get().commands, name);
  // The return value says only whether the name was found; failure of the command itself goes into
  // *status with a return of true.
  if (!r) return false;
  MArgList args;
  for (const auto& w : words) args.addArg(MString(w));
  // The registration is not used after this call, so doIt may add or remove commands even though
  // that can move the list.
  auto* command = static_cast<MPxCommand*>(r->creator());
  if (!command) {
    *status = MStatus::kFailure;
    return true;
  }
  // Without this, a command that sets no result would seem to return that of the command before
  // it.
  MPxCommand::clearResult();
  *status = command->doIt(args);
  delete command;
  return true;
}

// Matches the registered name, the path or the node's first name, and the earliest plug-in created
// wins. The host owns the node, so the pointer is good until ForgetPlugins.
const Node* LoadedPlugin(const std::string& name) {
  for (const auto& p : Host::Get().plugins)
    if (p->pluginName == name || p->pluginPath == name || p->name == name) return p.get();
  return nullptr;
}

}  // namespace detail
}  // namespace kxmaya
