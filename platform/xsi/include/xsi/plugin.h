// Plug-in registration: what XSILoadPlugin registers and what the init,
// execute and menu callbacks receive.
//
// For a command "Name" the host calls Name_Init(CRef& context) once (the
// context's source is the Command, whose arguments it declares) and
// Name_Execute(CRef& context) per run (attribute "Arguments": the values in
// declaration order). For a menu "Name" it calls Name_Init(CRef& context)
// with the Menu as source; a callback item calls its function with a
// context whose source is the MenuItem.
#pragma once

#include <xsi/scene.h>

namespace XSI {

class KXXSI_API PluginRegistrar : public CBase {
 public:
  PluginRegistrar() = default;
  PluginRegistrar(const CRef& ref);
  CStatus PutAuthor(const CString& author);
  CStatus PutName(const CString& name);
  CStatus PutVersion(long major, long minor);
  CString GetAuthor() const;
  CString GetName() const;
  void GetVersion(long& major, long& minor) const;
  CString GetFilename() const;
  CString GetOriginPath() const;
  CStatus RegisterCommand(const CString& name, const CString& scriptName);
  CStatus RegisterMenu(long anchor, const CString& name, bool displayAsSubmenu = true, bool dynamic = true);
};

class KXXSI_API Context : public CBase {
 public:
  Context() = default;
  Context(const CRef& ref);
  CRef GetSource() const;
  CValue GetAttribute(const CString& name) const;
  CStatus PutAttribute(const CString& name, const CValue& value);
};

class KXXSI_API ArgumentArray : public CBase {
 public:
  ArgumentArray() = default;
  ArgumentArray(const CRef& ref);
  CStatus Add(const CString& name, const CValue& defaultValue = CValue());
  long GetCount() const;
  CString GetName(long index) const;
  CValue GetDefault(long index) const;
};

class KXXSI_API Command : public SIObject {
 public:
  Command() = default;
  Command(const CRef& ref);
  ArgumentArray GetArguments() const;
  CStatus EnableReturnValue(bool enable);
};

class KXXSI_API MenuItem : public SIObject {
 public:
  MenuItem() = default;
  MenuItem(const CRef& ref);
  CString GetCallback() const;
};

class KXXSI_API Menu : public SIObject {
 public:
  Menu() = default;
  Menu(const CRef& ref);
  CStatus AddCallbackItem(const CString& label, const CString& callback, MenuItem& out);
  CStatus AddSeparatorItem();
  CRefArray GetItems() const;
};

}  // namespace XSI
