// The scene-file exporter plug-in: its words per build, registration of the
// file translator and the three commands, the version texts, the option
// commands and the translator's export road.
#pragma once

#include <maya/plugin.h>

#include <string>

namespace mthzqr {

// What differs between the four builds.
struct MthZqrBuild {
  const char* translator;     // "MAYA2008 ZQRExporter"
  const char* bannerProduct;  // "MAYA2008 ZQR Exporter"
  bool japanese;              // the build holds the Japanese texts
  bool setsName;              // the registration sets the plug-in name
  const char* buildStamp;     // "Jul 31 2008 15:26:32"
};

void mthSetBuild(const MthZqrBuild& build);
const MthZqrBuild& mthGetBuild();
const char* mthTranslatorName();
// The banner product text padded with blanks to 47 characters.
std::string mthPaddedProduct();
// The English text, or the Japanese one for a Japanese interface in a
// build that holds it.
std::string mthZqrText(const char* english, const char* japanese);

extern const char kMthZqrVersion[];  // "Ver. 1.05.24"

MStatus mthZqrInitializePlugin(MObject plugin);
MStatus mthZqrUninitializePlugin(MObject plugin);

// The six version texts of mthGetVer.
MStringArray mthGetVersionTexts();

class mayaToZQR : public MPxFileTranslator {
 public:
  mayaToZQR();
  ~mayaToZQR() override;
  MStatus writer(const MFileObject& file, const MString& options, FileAccessMode mode) override;
  bool haveWriteMethod() const override;
  MString defaultExtension() const override;
  static void* creator();
};

class mthGetVer : public MPxCommand {
 public:
  ~mthGetVer() override;
  MStatus doIt(const MArgList& args) override;
  static void* creator();
};

class mthLoadKxrZqr : public MPxCommand {
 public:
  ~mthLoadKxrZqr() override;
  MStatus doIt(const MArgList& args) override;
  static void* creator();
};

class mthSaveKxrZqr : public MPxCommand {
 public:
  ~mthSaveKxrZqr() override;
  MStatus doIt(const MArgList& args) override;
  static void* creator();
};

}  // namespace mthzqr
