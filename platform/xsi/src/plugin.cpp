// Plug-in loading and registration, commands and menu items, the host's own
// commands, the script log and the command record.
#include "object.h"

#include <platform/module.h>

#include <list>

namespace kxxsi::detail {

namespace {

using Callback = CStatus (*)(CRef&);
using LoadEntry = CStatus (*)(PluginRegistrar&);

struct Plugin {
  kxplat::Module module;
  ObjPtr registrar;
};

struct Registered {
  ObjPtr obj;       // the Command or Menu
  Plugin* plugin;
};

std::list<Plugin> g_plugins;
std::vector<Registered> g_commands, g_menus;
Plugin* g_loading = nullptr;

Callback Find(Plugin* plugin, const std::wstring& name) {
  std::string symbol = ToUtf8(name);
  return plugin ? reinterpret_cast<Callback>(plugin->module.Symbol(symbol.c_str())) : nullptr;
}

ObjPtr NewContext(const ObjPtr& source) {
  ObjPtr context = NewObj(siContextID, L"Context", L"Context", nullptr);
  context->source = source;
  return context;
}

CValue Attribute(const Obj& context, const std::wstring& name) {
  for (const auto& [key, value] : context.attributes)
    if (key == name) return value;
  return CValue();
}

std::string ArgText(const CValue& v) { return v.GetAsText().GetUtf8String(); }

void Record(const std::wstring& name, const CValueArray& args) {
  std::string line = ToUtf8(name) + "(";
  for (long i = 0; i < args.GetCount(); ++i) line += (i ? ", " : "") + ArgText(args[i]);
  TheHost().commandLog.push_back(line + ")");
}

const Registered* FindCommand(const std::wstring& name) {
  for (const auto& c : g_commands)
    if (c.obj->name == name || c.obj->scriptName == name) return &c;
  return nullptr;
}

CStatus Execute(const Registered& command, const CValueArray& args, CValue* result) {
  Callback execute = Find(command.plugin, command.obj->name + L"_Execute");
  if (!execute) return CStatus::NotImpl;
  ObjPtr context = NewContext(command.obj);
  context->attributes.emplace_back(L"Arguments", CValue(args));
  CRef ref(context);
  CStatus status = execute(ref);
  if (result) *result = Attribute(*context, L"ReturnValue");
  return status;
}

ObjPtr ObjectOf(const CValue& v) {
  if (v.GetType() == siRef) {
    CRef ref = v;
    return ref.IsValid() ? ref.Obj() : nullptr;
  }
  return FindByFullName(v.GetAsText().Wide());
}

// What an object holds: the shader, connection point or clip plugged into
// it, then its children, properties, constraints, clusters, operators,
// texture layers, parameters, primitive and mixer.
CRefArray Elements(const ObjPtr& o) {
  CRefArray refs;
  if (!o) return refs;
  if (o->source && o->source->alive && o->source->classId != siFCurveID) refs.Add(CRef(o->source));
  for (const auto* list : {&o->children, &o->properties, &o->constraints, &o->clusters, &o->operators, &o->layers,
                           &o->params})
    for (const auto& e : *list)
      if (e->alive) refs.Add(CRef(e));
  if (o->primitive && o->primitive->alive) refs.Add(CRef(o->primitive));
  if (o->mixer && o->mixer->alive) refs.Add(CRef(o->mixer));
  return refs;
}

}  // namespace

bool RunPluginCommand(const std::wstring& name, const CValueArray& args, CValue* result, CStatus* status) {
  const Registered* command = FindCommand(name);
  if (!command) return false;
  CValueArray full = args;
  for (long i = full.GetCount(); i < static_cast<long>(command->obj->arguments.size()); ++i)
    full.Add(command->obj->arguments[i].second);
  *status = Execute(*command, full, result);
  return true;
}

}  // namespace kxxsi::detail

namespace XSI {

using namespace kxxsi::detail;

namespace {
ObjPtr P(const CBase& b) { return b.GetRef().IsValid() ? b.GetRef().Obj() : nullptr; }
template <siClassID Id>
CRef Only(const CRef& ref) {
  return ref.IsValid() && ref.GetClassID() == Id ? ref : CRef();
}
}  // namespace

PluginRegistrar::PluginRegistrar(const CRef& ref) : CBase(Only<siPluginRegistrarID>(ref)) {}
Context::Context(const CRef& ref) : CBase(Only<siContextID>(ref)) {}
ArgumentArray::ArgumentArray(const CRef& ref) : CBase(Only<siCommandID>(ref)) {}
Command::Command(const CRef& ref) { ref_ = Only<siCommandID>(ref); }
MenuItem::MenuItem(const CRef& ref) { ref_ = Only<siMenuItemID>(ref); }
Menu::Menu(const CRef& ref) { ref_ = Only<siMenuID>(ref); }

CStatus PluginRegistrar::PutAuthor(const CString& author) {
  if (!P(*this)) return CStatus::Fail;
  P(*this)->attributes.emplace_back(L"Author", CValue(author));
  return CStatus::OK;
}
CStatus PluginRegistrar::PutName(const CString& name) {
  if (!P(*this)) return CStatus::Fail;
  P(*this)->name = name.Wide();
  return CStatus::OK;
}
CStatus PluginRegistrar::PutVersion(long major, long minor) {
  if (!P(*this)) return CStatus::Fail;
  P(*this)->attributes.emplace_back(L"Major", CValue(major));
  P(*this)->attributes.emplace_back(L"Minor", CValue(minor));
  return CStatus::OK;
}
CString PluginRegistrar::GetAuthor() const { return P(*this) ? CString(Attribute(*P(*this), L"Author")) : CString(); }
CString PluginRegistrar::GetName() const { return P(*this) ? CString(P(*this)->name) : CString(); }
void PluginRegistrar::GetVersion(long& major, long& minor) const {
  major = P(*this) ? static_cast<long>(Attribute(*P(*this), L"Major")) : 0;
  minor = P(*this) ? static_cast<long>(Attribute(*P(*this), L"Minor")) : 0;
}
CString PluginRegistrar::GetFilename() const { return P(*this) ? CString(P(*this)->type) : CString(); }
CString PluginRegistrar::GetOriginPath() const {
  std::wstring path = P(*this) ? P(*this)->type : L"";
  size_t slash = path.rfind(L'/');
  return CString(slash == std::wstring::npos ? L"" : path.substr(0, slash + 1));
}

CStatus PluginRegistrar::RegisterCommand(const CString& name, const CString& scriptName) {
  if (!P(*this) || name.IsEmpty() || FindCommand(name.Wide())) return CStatus::Fail;
  ObjPtr command = NewObj(siCommandID, name.Wide(), L"Command", nullptr);
  command->scriptName = scriptName.IsEmpty() ? name.Wide() : scriptName.Wide();
  g_commands.push_back({command, g_loading});
  return CStatus::OK;
}

CStatus PluginRegistrar::RegisterMenu(long anchor, const CString& name, bool, bool) {
  if (!P(*this) || name.IsEmpty()) return CStatus::Fail;
  ObjPtr menu = NewObj(siMenuID, name.Wide(), L"Menu", nullptr);
  menu->anchor = anchor;
  g_menus.push_back({menu, g_loading});
  return CStatus::OK;
}

CRef Context::GetSource() const { return P(*this) && P(*this)->source ? CRef(P(*this)->source) : CRef(); }
CValue Context::GetAttribute(const CString& name) const {
  return P(*this) ? Attribute(*P(*this), name.Wide()) : CValue();
}
CStatus Context::PutAttribute(const CString& name, const CValue& value) {
  ObjPtr o = P(*this);
  if (!o) return CStatus::Fail;
  for (auto& [key, v] : o->attributes)
    if (key == name.Wide()) {
      v = value;
      return CStatus::OK;
    }
  o->attributes.emplace_back(name.Wide(), value);
  return CStatus::OK;
}

CStatus ArgumentArray::Add(const CString& name, const CValue& defaultValue) {
  ObjPtr o = P(*this);
  if (!o || name.IsEmpty()) return CStatus::Fail;
  for (const auto& [n, v] : o->arguments)
    if (n == name.Wide()) return CStatus::Fail;
  o->arguments.emplace_back(name.Wide(), defaultValue);
  return CStatus::OK;
}
long ArgumentArray::GetCount() const { return P(*this) ? static_cast<long>(P(*this)->arguments.size()) : 0; }
CString ArgumentArray::GetName(long i) const {
  return i >= 0 && i < GetCount() ? CString(P(*this)->arguments[i].first) : CString();
}
CValue ArgumentArray::GetDefault(long i) const {
  return i >= 0 && i < GetCount() ? P(*this)->arguments[i].second : CValue();
}

ArgumentArray Command::GetArguments() const { return ArgumentArray(ref_); }
CStatus Command::EnableReturnValue(bool) { return P(*this) ? CStatus::OK : CStatus::Fail; }

CString MenuItem::GetCallback() const { return P(*this) ? CString(P(*this)->callback) : CString(); }

CStatus Menu::AddCallbackItem(const CString& label, const CString& callback, MenuItem& out) {
  ObjPtr o = P(*this);
  if (!o || label.IsEmpty()) return CStatus::Fail;
  ObjPtr item = NewObj(siMenuItemID, label.Wide(), L"MenuItem", o);
  item->callback = callback.Wide();
  o->children.push_back(item);
  out = MenuItem(CRef(item));
  return CStatus::OK;
}
CStatus Menu::AddSeparatorItem() { return P(*this) ? CStatus::OK : CStatus::Fail; }
CRefArray Menu::GetItems() const {
  CRefArray refs;
  if (ObjPtr o = P(*this))
    for (const auto& item : o->children) refs.Add(CRef(item));
  return refs;
}

// ---- Application

Application::Application() {
  static ObjPtr app = NewObj(siApplicationID, L"Application", L"Application", nullptr);
  ref_ = CRef(app);
}

Project Application::GetActiveProject() const { return Project(CRef(TheHost().project)); }
Model Application::GetActiveSceneRoot() const { return Model(CRef(TheHost().root)); }
Selection Application::GetSelection() const { return Selection(); }

CStatus Application::ExecuteCommand(const CString& name, const CValueArray& args, CValue& result) const {
  Record(name.Wide(), args);
  result = CValue();
  const std::wstring& n = name.Wide();
  if (n == L"Refresh") return CStatus::OK;
  if (n == L"EnumElements") {
    if (args.GetCount() < 1) return CStatus::InvalidArgument;
    ObjPtr o = ObjectOf(args[0]);
    if (!o) return CStatus::InvalidArgument;
    result = CValue(Elements(o));
    return CStatus::OK;
  }
  if (n == L"SIGetShaderOnCnxPoint") {
    if (args.GetCount() < 1) return CStatus::InvalidArgument;
    ObjPtr shader = ShaderBehind(ObjectOf(args[0]));
    if (!shader) return CStatus::InvalidArgument;
    result = CValue(CRef(shader));
    return CStatus::OK;
  }
  if (n == L"DeleteObj") {
    if (args.GetCount() < 1) return CStatus::InvalidArgument;
    std::vector<ObjPtr> doomed;
    if (args[0].GetType() == siRef || args[0].GetType() == siArray) {
      CRefArray refs = args[0];
      for (long i = 0; i < refs.GetCount(); ++i) doomed.push_back(refs[i].IsValid() ? refs[i].Obj() : nullptr);
    } else {
      // A list of full names separated by commas.
      std::wstring text = args[0].GetAsText().Wide();
      size_t start = 0;
      while (start <= text.size()) {
        size_t comma = text.find(L',', start);
        if (comma == std::wstring::npos) comma = text.size();
        doomed.push_back(FindByFullName(text.substr(start, comma - start)));
        start = comma + 1;
      }
    }
    bool ok = !doomed.empty();
    for (const auto& o : doomed) ok = DeleteObject(o) && ok;
    return ok ? CStatus::OK : CStatus::InvalidArgument;
  }
  CStatus status;
  if (RunPluginCommand(n, args, &result, &status)) return status;
  return CStatus::InvalidArgument;
}

CStatus Application::LogMessage(const CString& text, siSeverityType severity) const {
  TheHost().log.push_back({severity, text.GetUtf8String()});
  return CStatus::OK;
}

CString Application::GetInstallationPath(int) const { return CString(FromUtf8(TheHost().projectFolder)); }

}  // namespace XSI

namespace kxxsi {

using namespace detail;

std::vector<LogLine> ScriptLog() { return TheHost().log; }
std::vector<LogLine> TakeScriptLog() {
  std::vector<LogLine> lines;
  lines.swap(TheHost().log);
  return lines;
}

std::string FormatLogLine(const LogLine& line) {
  const char* prefix = "// INFO : ";
  switch (line.severity) {
    case siFatalMsg: prefix = "// FATAL : "; break;
    case siErrorMsg: prefix = "// ERROR : "; break;
    case siWarningMsg: prefix = "// WARNING : "; break;
    case siVerboseMsg: prefix = "// VERBOSE : "; break;
    case siCommentMsg: prefix = "// "; break;
    default: break;
  }
  return prefix + line.text;
}

std::vector<std::string> CommandLog() { return TheHost().commandLog; }

bool LoadPlugin(const std::string& path, std::string* error) {
  if (path.empty() || path[0] != '/') {
    *error = path + ": the plug-in must be named by an absolute path";
    return false;
  }
  Plugin& plugin = g_plugins.emplace_back();
  if (!plugin.module.Load(path)) {
    *error = path + ": cannot load: " + plugin.module.Error();
    g_plugins.pop_back();
    return false;
  }
  auto load = reinterpret_cast<LoadEntry>(plugin.module.Symbol("XSILoadPlugin"));
  if (!load) {
    *error = path + ": no XSILoadPlugin";
    g_plugins.pop_back();
    return false;
  }
  plugin.registrar = NewObj(siPluginRegistrarID, L"", FromUtf8(path), nullptr);
  PluginRegistrar registrar{CRef(plugin.registrar)};
  size_t firstCommand = g_commands.size(), firstMenu = g_menus.size();
  g_loading = &plugin;
  CStatus status = load(registrar);
  g_loading = nullptr;
  if (!status.Succeeded()) {
    *error = path + ": XSILoadPlugin failed";
    g_commands.resize(firstCommand);
    g_menus.resize(firstMenu);
    g_plugins.pop_back();
    return false;
  }
  for (size_t i = firstCommand; i < g_commands.size(); ++i) {
    if (Callback init = Find(&plugin, g_commands[i].obj->name + L"_Init")) {
      CRef context(NewContext(g_commands[i].obj));
      if (!init(context).Succeeded()) {
        *error = path + ": " + ToUtf8(g_commands[i].obj->name) + "_Init failed";
        return false;
      }
    }
  }
  for (size_t i = firstMenu; i < g_menus.size(); ++i) {
    if (Callback init = Find(&plugin, g_menus[i].obj->name + L"_Init")) {
      CRef context(NewContext(g_menus[i].obj));
      if (!init(context).Succeeded()) {
        *error = path + ": " + ToUtf8(g_menus[i].obj->name) + "_Init failed";
        return false;
      }
    }
  }
  return true;
}

void UnloadPlugins() {
  g_commands.clear();
  g_menus.clear();
  g_plugins.clear();
}

std::vector<std::string> RegisteredCommands() {
  std::vector<std::string> names;
  for (const auto& c : g_commands) names.push_back(ToUtf8(c.obj->name));
  return names;
}

std::vector<std::pair<long, std::string>> MenuItems() {
  std::vector<std::pair<long, std::string>> items;
  for (const auto& m : g_menus)
    for (const auto& item : m.obj->children) items.emplace_back(m.obj->anchor, ToUtf8(item->name));
  return items;
}

namespace {

// Splits at blanks; double quotes group, a backslash takes the next
// character as it is.
bool Tokens(const std::string& line, std::vector<std::string>* out, std::string* error) {
  std::string token;
  bool inToken = false, quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      if (c == '\\' && i + 1 < line.size()) token += line[++i];
      else if (c == '"') quoted = false;
      else token += c;
    } else if (c == '"') {
      quoted = inToken = true;
    } else if (c == ' ' || c == '\t') {
      if (inToken) out->push_back(token), token.clear(), inToken = false;
    } else {
      token += c;
      inToken = true;
    }
  }
  if (quoted) {
    *error = "unclosed quote in the command line";
    return false;
  }
  if (inToken) out->push_back(token);
  return true;
}

}  // namespace

bool RunCommandLine(const std::string& line, std::string* error) {
  std::vector<std::string> tokens;
  if (!Tokens(line, &tokens, error)) return false;
  if (tokens.empty()) {
    *error = "empty command line";
    return false;
  }
  const Registered* command = FindCommand(FromUtf8(tokens[0]));
  if (!command) {
    *error = "no command \"" + tokens[0] + "\"";
    return false;
  }
  const auto& declared = command->obj->arguments;
  CValueArray args;
  for (const auto& [name, def] : declared) args.Add(def);
  size_t position = 0;
  for (size_t i = 1; i < tokens.size(); ++i) {
    const std::string& t = tokens[i];
    size_t eq = t.find('=');
    long index = -1;
    std::string value = t;
    if (eq != std::string::npos && eq > 0) {
      std::wstring key = FromUtf8(t.substr(0, eq));
      for (size_t k = 0; k < declared.size(); ++k)
        if (declared[k].first == key) index = static_cast<long>(k);
      if (index < 0) {
        *error = tokens[0] + ": no argument \"" + t.substr(0, eq) + "\"";
        return false;
      }
      value = t.substr(eq + 1);
    } else {
      if (position >= declared.size()) {
        *error = tokens[0] + ": too many arguments";
        return false;
      }
      index = static_cast<long>(position++);
    }
    args[index] = CValue(CString::FromUtf8(value));
  }
  Record(command->obj->name, args);
  CStatus status = Execute(*command, args, nullptr);
  if (!status.Succeeded()) {
    *error = tokens[0] + " failed";
    return false;
  }
  return true;
}

bool RunMenuItem(const std::string& label, std::string* error) {
  std::wstring wanted = FromUtf8(label);
  for (const auto& m : g_menus)
    for (const auto& item : m.obj->children) {
      if (item->name != wanted) continue;
      Callback callback = Find(m.plugin, item->callback);
      if (!callback) {
        *error = "menu item \"" + label + "\": no callback " + ToUtf8(item->callback);
        return false;
      }
      CRef context(NewContext(item));
      if (!callback(context).Succeeded()) {
        *error = "menu item \"" + label + "\" failed";
        return false;
      }
      return true;
    }
  *error = "no menu item \"" + label + "\"";
  return false;
}

}  // namespace kxxsi
