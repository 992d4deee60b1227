// The plug-in side: registration, commands, file translators and their
// arguments. A plug-in exports initializePlugin and uninitializePlugin
// (extern "C", taking the plug-in object) and the text MApiVersion.
#pragma once

#include <maya/global.h>

class MSyntax;
using MCreatorFunction = void* (*)();
using MCreateSyntaxFunction = MSyntax (*)();

// The arguments of one command call, as the MEL words gave them.
class KXMAYA_API MArgList {
 public:
  MArgList() = default;
  unsigned length(MStatus* status = nullptr) const;
  MString asString(unsigned index, MStatus* status = nullptr) const;
  // Numbers of a word that is one; kInvalidParameter and 0 otherwise.
  int asInt(unsigned index, MStatus* status = nullptr) const;
  double asDouble(unsigned index, MStatus* status = nullptr) const;
  bool asBool(unsigned index, MStatus* status = nullptr) const;
  MStatus addArg(const MString& word);

 private:
  std::vector<MString> words_;
};

class KXMAYA_API MPxCommand {
 public:
  MPxCommand() = default;
  virtual ~MPxCommand();
  virtual MStatus doIt(const MArgList& args) = 0;
  virtual MStatus undoIt();
  virtual MStatus redoIt();
  virtual bool isUndoable() const;
  virtual bool hasSyntax() const;

  // The result of the command being run.
  static void clearResult();
  static void setResult(const MString& value);
  static void setResult(const char* value);
  static void setResult(int value);
  static void setResult(bool value);
  static void setResult(double value);
  static void setResult(const MStringArray& value);
  static void setResult(const MIntArray& value);
  static void setResult(const MDoubleArray& value);
  static void appendToResult(const MString& value);
};

// A file as the host hands it to a translator.
class KXMAYA_API MFileObject {
 public:
  MFileObject() = default;
  MStatus setRawFullName(const MString& fullName);
  MString rawFullName() const;
  // Folder and name of the path, '/' separated.
  MString fullName() const;
  MString resolvedFullName() const;
  MString name() const;
  MString resolvedName() const;
  MString path() const;
  MString resolvedPath() const;

 private:
  std::string full_;
};

class KXMAYA_API MPxFileTranslator {
 public:
  enum FileAccessMode {
    kUnknownAccessMode = 0,
    kOpenAccessMode = 1,
    kReferenceAccessMode = 2,
    kImportAccessMode = 3,
    kSaveAccessMode = 4,
    kExportAccessMode = 5,
    kExportActiveAccessMode = 6,
  };
  enum MFileKind { kIsMyFileType, kCouldBeMyFileType, kNotMyFileType };

  MPxFileTranslator() = default;
  virtual ~MPxFileTranslator();
  virtual MStatus reader(const MFileObject& file, const MString& options, FileAccessMode mode);
  virtual MStatus writer(const MFileObject& file, const MString& options, FileAccessMode mode);
  virtual bool haveReadMethod() const;
  virtual bool haveWriteMethod() const;
  virtual bool haveNamespaceSupport() const;
  virtual bool haveReferenceMethod() const;
  virtual MString defaultExtension() const;
  virtual MString filter() const;
  virtual bool canBeOpened() const;
  virtual MFileKind identifyFile(const MFileObject& file, const char* buffer, short size) const;
};

class KXMAYA_API MFnPlugin : public MFnBase {
 public:
  MFnPlugin() = default;
  MFnPlugin(MObject& plugin, const char* vendor = "Unknown", const char* version = "Unknown",
            const char* requiredApiVersion = "Any", MStatus* status = nullptr);
  MStatus setObject(const MObject& object) override;

  // Names are unique among translators and among commands; a name already
  // registered (or one the host refuses) fails.
  MStatus registerFileTranslator(const MString& name, const char* pixmapName, MCreatorFunction creator,
                                 const char* optionsScriptName = nullptr, const char* defaultOptionsString = nullptr,
                                 bool requiresFullMel = false);
  MStatus deregisterFileTranslator(const MString& name);
  MStatus registerCommand(const MString& name, MCreatorFunction creator,
                          MCreateSyntaxFunction syntaxCreator = nullptr);
  MStatus deregisterCommand(const MString& name);
  MStatus setName(const MString& name, bool firstTime = true);
  MString name() const;
  MString vendor() const;
  MString version() const;
  MString apiVersion() const;

 private:
  MString vendor_, version_, apiVersion_;
};
