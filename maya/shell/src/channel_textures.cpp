// The textures on a material's colour and further channels: found through
// MEL, recorded once each in the texture list, named in the material's
// entry, and baked into images unless the placement-restore setting is on.
#include "layer.h"
#include "mel.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Turns the nodes that feed a shader's channels into entries of the shared texture table, keyed by
// node name. A node already in the table is only linked to the material; a new one has its
// placement saved, is baked through MEL into a temporary file, gets its placement back, and is
// then read in and added. Destructors remove the temporary files and bake nodes, so the early
// returns need no clean-up of their own. The material entry may be missing, in which case the
// texture is still recorded. The `settled` flag is only ever cleared here, so the caller must set
// it to true first.
constexpr const char* kBakeNode = "mdt_tmp_texture_name";
// The transparency bake runs while the colour bake's nodes still exist, so it needs a name of its
// own; under a shared name its `existed_` test would find the first bake's node.
constexpr const char* kBakeNodeT = "mdt_tmp_textureT_name";

// A file made unique in the temporary folder, removed when this goes.
class TempFile {
 public:
  TempFile() = default;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  // An empty path means Make never succeeded, so there is nothing to unlink.
  ~TempFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  // Creates the file at once, so that its name is taken, and closes it again; the bake later
  // writes to it by path. On failure `path_` stays as it was.
  bool Make(const char* prefix) {
    const char* folder = std::getenv("TMPDIR");
    std::string name = folder && *folder ? folder : "/tmp";
    for (char& c : name)
      if (c == '\\') c = '/';
    // With process id 123, prefix "mdt" and no TMPDIR this gives /tmp/mdt123_XXXXXX.tmp.
    name.append("/").append(prefix).append(std::to_string(::getpid())).append("_XXXXXX.tmp");
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    // mkstemps overwrites the six X's in place, hence the writable copy with its own terminator.
    // The 4 is the length of ".tmp" and must change with that suffix.
    int fd = ::mkstemps(buffer.data(), 4);
    if (fd < 0) return false;
    ::close(fd);
    path_ = buffer.data();
    return true;
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

bool NodeExists(const char* name) {
  MStringArray found;
  return mdt::MelStrings(std::string("ls ") + name, &found) && found.length() > 0;
}

// One convertSolidTx run. The nodes it made are deleted afterwards, also
// when it failed; the image stays in `file` for the caller.
class Bake {
 public:
  explicit Bake(const char* nodeName) : nodeName_(nodeName) {}
  Bake(const Bake&) = delete;
  Bake& operator=(const Bake&) = delete;
  ~Bake() {
    if (!ran_) return;
    // When the command reported no nodes, a node of the bake's name is deleted only if it was not
    // there before the run. A scene node that already had that name is left alone.
    if (made_.length() == 0 && !existed_ && NodeExists(nodeName_)) made_.append(MString(nodeName_));
    for (unsigned i = 0; i < made_.length(); ++i) mdt::MelRun("delete " + made_[i].str());
  }
  bool Run(int width, int height, const std::string& file, const std::string& source, const MDagPath& surface) {
    // Set before the command so that the destructor also cleans up after a failed run. `existed_`
    // has to be asked before it too, since afterwards the bake's own node would answer.
    ran_ = true;
    existed_ = NodeExists(nodeName_);
    char buffer[64];
    // The fixed text is 28 characters and two ints take at most 11 each, so 51 bytes with the
    // terminator fit the buffer.
    std::snprintf(buffer, sizeof buffer, "convertSolidTx -rx %d -ry %d -n ", width, height);
    std::string command = buffer + mdt::MelQuoted(nodeName_) + " -fin " + mdt::MelQuoted(file) +
                          " -uvr 0.0 1.0 0.0 1.0 " + source + " " + surface.fullPathName().str();
    // The two false arguments keep the command from being echoed and from being recorded for undo.
    MStatus status = MGlobal::executeCommand(MString(command), made_, false, false);
    if (!status) {
      made_.clear();
      std::fprintf(stderr, "error from convertSolidTx %s\n", status.errorString().asChar());
    }
    return static_cast<bool>(status);
  }

 private:
  const char* nodeName_;
  bool ran_ = false;
  bool existed_ = false;
  MStringArray made_;
};

// The answer of "ls -st": exactly one node and its type.
bool NodeAndType(const std::string& node, std::string* name, std::string* type) {
  MStringArray answer;
  if (!mdt::MelStrings("ls -st " + node, &answer)) return false;
  // Two strings are one node and its type. If the name matches two nodes the answer has four, so
  // the first name is kept and the type is cleared; callers then treat it as neither a file nor a
  // projection.
  if (answer.length() == 2) {
    *name = answer[0].str();
    *type = answer[1].str();
  } else {
    *name = answer.length() > 0 ? answer[0].str() : "";
    type->clear();
  }
  return true;
}

// Fails on an empty answer as well as on a failed command; `name` is written only on success.
bool FileName(const std::string& file, std::string* name) {
  MStringArray answer;
  if (!mdt::MelStrings("getAttr " + file + ".fileTextureName", &answer) || answer.length() == 0) return false;
  *name = answer[0].str();
  return true;
}

struct ChannelRow {
  const char* name;
  const char* attribute;
  MtChannel slot;
  // 0 every shader, 1 phong only, 2 all but lambert.
  int shaders;
};

// The names are what AddChannelTexture matches against, and the attributes are appended directly
// to the shader name, so each needs its leading dot.
constexpr ChannelRow kChannels[] = {
    {"ambient", ".ambientColor", kMtAmbient, 0},
    {"diffuse", ".diffuse", kMtDiffuse, 0},
    {"translucence", ".translucence", kMtTranslucence, 0},
    {"incandescence", ".incandescence", kMtIncandescence, 0},
    {"bump", ".normalCamera", kMtBump, 0},
    {"shininess", ".cosinePower", kMtShininess, 1},
    {"specular", ".specularColor", kMtSpecular, 2},
    {"reflectivity", ".reflectivity", kMtReflectivity, 2},
    {"reflected", ".reflectedColor", kMtReflected, 2},
};

// By this rule a phong shader has all nine rows asked, a lambert the five marked 0, and a blinn
// eight, since only the shininess row is left out.
bool Applies(const ChannelRow& row, const std::string& type) {
  if (row.shaders == 1) return type == "phong";
  if (row.shaders == 2) return type != "lambert";
  return true;
}

std::string ShaderName(const MObject& shader) { return shader.isNull() ? "" : DtObjectGetName(shader); }

}  // namespace

// For callers that do not need to know whether a failure could turn out differently on another
// surface; the flag is dropped.
int MtAddColorTexture(const MObject& shader, const MObject& shape, const MDagPath& path) {
  bool settled = true;
  return mdt::AddColorTexture(shader, shape, path, &settled);
}

// Returns 1 when the texture is in the table, whether found or newly added, and 0 otherwise. A 0
// with `settled` untouched comes from the shader's own connections, so another surface would not
// change it.
int mdt::AddColorTexture(const MObject& shader, const MObject&, const MDagPath& path, bool* settled) {
  // A failed bake or image read may go otherwise for another surface.
  auto failed = [settled] {
    *settled = false;
    return 0;
  };
  std::string c = ShaderName(shader);
  if (c.empty()) return 0;
  MtTable* table = MtGetTable();
  bool layered = std::string(DtObjectGetTypeName(shader)) == "layeredShader";
  std::string t, f, projection;
  int isFile = 0;
  bool transparency = false;
  if (layered) {
    // A layered shader is baked as a whole, so it serves as its own texture node and no
    // connections are asked for.
    t = c;
  } else {
    std::string colour;
    if (!mdt::FirstConnection("listConnections " + c + ".color;", &colour)) return 0;
    MStringArray transparent;
    transparency = mdt::MelStrings("listConnections " + c + ".transparency;", &transparent) &&
                   transparent.length() > 0 && transparent[0].length() > 0;
    std::string node, type;
    if (!NodeAndType(colour, &node, &type)) return 0;
    if (type == "file") {
      t = node;
      if (!FileName(t, &f)) return 0;
      isFile = 1;
    } else if (type == "projection") {
      // For a projected file two names are kept: the file node becomes the table key and supplies
      // the file name, while the projection node is what gets baked.
      projection = node;
      MStringArray image;
      if (!mdt::MelStrings("listConnections " + projection + ".image;", &image)) return 0;
      if (image.length() > 0 && image[0].length() > 0) {
        std::string imageNode, imageType;
        if (!NodeAndType(image[0].str(), &imageNode, &imageType)) return 0;
        if (imageType == "file") {
          t = imageNode;
          if (!FileName(t, &f)) return 0;
          isFile = 1;
        }
      }
      // A projection of something other than a file is listed under its
      // own name, so every entry has one.
      if (t.empty()) t = projection;
    } else {
      t = node;
    }
  }
  if (t.empty()) return 0;
  MtMaterial* material = MtFindMaterial(table, c.c_str());
  // A known node is not baked again; only the material's names are filled in.
  if (MtFindTexture(table, t.c_str())) {
    if (material) {
      material->colorTexture = t;
      material->colorTextureFile = f;
    }
    return 1;
  }
  int width = 0, height = 0, components = 4;
  MtGetTextureSize(isFile, t.c_str(), &width, &height, &components);
  // Each side is capped on its own: with limits of 1024, a 4096 by 512 texture is baked at 1024 by
  // 512.
  if (width > DtExtGetMaxBakeWidth()) width = DtExtGetMaxBakeWidth();
  if (height > DtExtGetMaxBakeHeight()) height = DtExtGetMaxBakeHeight();
  // From here each way out must pass MtRestorePlacement for the same node, including the failure
  // to make a temporary file.
  MtSavePlacement(t.c_str());
  std::vector<unsigned char> pixels;
  bool baked = false;
  if (DtExtGetPlacementRestore()) {
    MtRestorePlacement(t.c_str());
    // The marker text, with its terminator, stands in for pixels. It also keeps the vector from
    // being empty, which would count as a failure below.
    pixels.assign(kMtOriginalFile, kMtOriginalFile + std::strlen(kMtOriginalFile) + 1);
  } else {
    TempFile colourFile;
    if (!colourFile.Make("mdt")) {
      MtRestorePlacement(t.c_str());
      std::fprintf(stderr, "error from convertSolidTx cannot make a temporary file\n");
      return failed();
    }
    Bake colourBake(kBakeNode);
    bool ok = colourBake.Run(width, height, colourFile.path(), projection.empty() ? t : projection, path);
    // Put back before the result is looked at, so a failed bake restores the placement too.
    MtRestorePlacement(t.c_str());
    if (!ok) return failed();
    // Declared outside the branch so that the file and its nodes last until MtReadImage has run.
    // Without a transparency bake the path is empty and the flag passed is 0.
    TempFile transparencyFile;
    Bake transparencyBake(kBakeNodeT);
    if (!layered && transparency) {
      if (!transparencyFile.Make("mdtT")) {
        std::fprintf(stderr, "error from convertSolidTx cannot make a temporary file\n");
        return failed();
      }
      if (!transparencyBake.Run(width, height, transparencyFile.path(), c + ".transparency", path)) return failed();
      baked = true;
    }
    pixels = MtReadImage(colourFile.path().c_str(), transparencyFile.path().c_str(), baked ? 1 : 0, &width,
                         &height, &components);
  }
  if (pixels.empty()) return failed();
  // The pixels are moved into the table, so the vector must not be read after this call.
  MtAddTex(table, t.c_str(), f.c_str(), isFile, std::move(pixels), width, height, 4);
  if (material) {
    material->colorTexture = t;
    material->colorTextureFile = f;
    material->transparencyTextured = baked ? 1 : 0;
  }
  return 1;
}

int MtAddChannelTextures(const MObject& shader, const MObject& shape, const MDagPath& path) {
  bool settled = true;
  return mdt::AddChannelTextures(shader, shape, path, &settled);
}

// Counts the channels whose texture is in the table afterwards. One failed channel does not stop
// the rest, but it leaves `settled` false for the whole call.
int mdt::AddChannelTextures(const MObject& shader, const MObject&, const MDagPath& path, bool* settled) {
  std::string c = ShaderName(shader);
  std::string type = DtObjectGetTypeName(shader);
  if (c.empty() || type == "layeredShader") return 0;
  int count = 0;
  for (const ChannelRow& row : kChannels) {
    if (!Applies(row, type)) continue;
    MStringArray connections;
    if (mdt::MelStrings("listConnections " + c + row.attribute + ";", &connections))
      count += AddChannelTexture(c.c_str(), row.name, connections, path, settled);
  }
  return count;
}

int MtAddChannelTexture(const char* shaderName, const char* channel, const MStringArray& connections,
                        const MDagPath& path) {
  bool settled = true;
  return mdt::AddChannelTexture(shaderName, channel, connections, path, &settled);
}

// Only the first connection is used. An unknown channel name or an empty connection gives 0
// without touching `settled`.
int mdt::AddChannelTexture(const char* shaderName, const char* channel, const MStringArray& connections,
                           const MDagPath& path, bool* settled) {
  auto failed = [settled] {
    *settled = false;
    return 0;
  };
  if (!shaderName || !channel || connections.length() == 0 || connections[0].length() == 0) return 0;
  const ChannelRow* row = nullptr;
  for (const ChannelRow& r : kChannels)
    if (std::strcmp(r.name, channel) == 0) row = &r;
  if (!row) return 0;
  std::string k = connections[0].str();
  std::string node, type, f;
  int isFile = 0;
  if (!NodeAndType(k, &node, &type)) return 0;
  // The node whose image a bump bakes: the one feeding the bump2d node.
  std::string b = k;
  if (type == "file") {
    if (!FileName(k, &f)) return 0;
    isFile = 1;
  } else if (type == "bump2d") {
    MStringArray value;
    if (mdt::MelStrings("listConnections " + k + ".bumpValue;", &value) && value.length() > 0 &&
        value[0].length() > 0) {
      b = value[0].str();
      std::string bumpNode, bumpType;
      if (!NodeAndType(b, &bumpNode, &bumpType)) return 0;
      if (bumpType == "file") {
        if (!FileName(b, &f)) return 0;
        isFile = 1;
      }
    }
  }
  // The entry is keyed by the connected node, also for a bump. A bump2d node fed by a file is
  // listed under the bump2d name, with the file's name and image, apart from any entry of the file
  // node itself.
  const std::string& t = k;
  MtTable* table = MtGetTable();
  MtMaterial* material = MtFindMaterial(table, shaderName);
  // The table is shared with the colour texture, so a file node that feeds both colour and diffuse
  // is baked once.
  if (MtFindTexture(table, t.c_str())) {
    if (material) material->channelTextures[row->slot] = t;
    return 1;
  }
  bool bump = row->slot == kMtBump;
  MtSavePlacement(t.c_str());
  int width = 0, height = 0, components = 4;
  MtGetTextureSize(isFile, (bump ? b : t).c_str(), &width, &height, &components);
  std::vector<unsigned char> pixels;
  if (DtExtGetPlacementRestore()) {
    MtRestorePlacement(t.c_str());
    pixels.assign(kMtOriginalFile, kMtOriginalFile + std::strlen(kMtOriginalFile) + 1);
  } else {
    TempFile file;
    if (!file.Make("mdt")) {
      MtRestorePlacement(t.c_str());
      std::fprintf(stderr, "error from convertSolidTx cannot make a temporary file\n");
      return failed();
    }
    Bake bake(kBakeNode);
    // Channels bake the node's outColor plug, unlike the colour texture, which passes the bare
    // node name.
    bool ok = bake.Run(width, height, file.path(), (bump ? b : t) + ".outColor", path);
    MtRestorePlacement(t.c_str());
    if (!ok) return failed();
    pixels = MtReadImage(file.path().c_str(), nullptr, 0, &width, &height, &components);
  }
  if (pixels.empty()) return failed();
  MtAddTex(table, t.c_str(), f.c_str(), isFile, std::move(pixels), width, height, 4);
  if (material) material->channelTextures[row->slot] = t;
  return 1;
}
