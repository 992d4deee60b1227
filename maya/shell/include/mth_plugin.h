// The plug-in itself: its identity per build, registration of the file
// translator and the commands, the version texts, the translator with its
// export writer and the option commands.
#pragma once

#include <maya/plugin.h>

// What differs between the builds of the plug-in.
struct MthProduct {
  // Translator name and product text ("VAZA2010 VUVudozivi zuv ArozazI V2.0").
  const char* product;
  // The banner's title ("DIRI2010 KX Exporter for DirectX G2.0").
  const char* bannerTitle;
  // The maker's name handed to the host.
  const char* vendor;
  // Build date and time of the plug-in ("Dec 18 2026 11:45:00").
  const char* buildStamp;
};

// Keeps the product for every later call; the texts must outlive the plug-in.
void mthSetProduct(const MthProduct& product);
const MthProduct& mthGetProduct();

// The plug-in's version "Ver. 1.12.03".
extern const char kMthPluginVersion[];

MStatus mthInitializePlugin(MObject plugin);
MStatus mthUninitializePlugin(MObject plugin);

extern "C" {

// "<product> Ver. 1.12.03 Build:<date> <time>\n".
const char* mthGetExporterVersion(void);
// The seven library version texts; 7 in `count` when given.
const char** mthGetLibraryVersions(int* count);

}  // extern "C"

// The writer's stand-in export for builds without the scene export: it
// says so and fails.
int mthRunSceneExport();

// The scene export the writer runs (1 when it succeeded); the plug-in
// installs it, null brings the stand-in back.
using MthSceneExport = int (*)();
void mthSetSceneExport(MthSceneExport run);
// The folder of the file the writer exports to, never cut.
const char* mthGetExportFolder();
// The scene layer's settings from the options and its build (the writer's
// scene setup; the shape count option is left as it is).
void mthBuildSceneLayer();

class mayaToZQR : public MPxFileTranslator {
 public:
  mayaToZQR();
  ~mayaToZQR() override;
  MStatus writer(const MFileObject& file, const MString& options, FileAccessMode mode) override;
  bool haveWriteMethod() const override;
  MString defaultExtension() const override;
  MString filter() const override;
  static void* creator();
};

class mthGetVerDXG2 : public MPxCommand {
 public:
  ~mthGetVerDXG2() override;
  MStatus doIt(const MArgList& args) override;
  static void* creator();
};

class mthLoadKxrDXG2 : public MPxCommand {
 public:
  ~mthLoadKxrDXG2() override;
  MStatus doIt(const MArgList& args) override;
  static void* creator();
};

class mthSaveKxrDXG2 : public MPxCommand {
 public:
  ~mthSaveKxrDXG2() override;
  MStatus doIt(const MArgList& args) override;
  static void* creator();
};
