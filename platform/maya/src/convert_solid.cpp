// The MEL command convertSolidTx: writes an image of a texture (or of an
// attribute's colour) at the asked size and makes a file texture node of it.
#include "image_io.h"
#include "scene.h"

#include <maya/image.h>

#include <cmath>

namespace kxmaya::detail {
namespace {

// Applies to each side, so the largest RGBA buffer is 8192 * 8192 * 4 = 268435456 bytes. The -rx
// and -ry messages spell the number out and must change with it.
constexpr int kMaxResolution = 8192;

const Attr* FindTop(const Node& node, const std::string& name) {
  for (const Attr& a : node.attrs)
    if (a.name == name) return &a;
  return nullptr;
}

// The node feeding the plug, when a connection does.
Node* SourceOf(const Node& node, const std::vector<PlugStep>& path) {
  // Paths must match step for step, so a connection to a parent or child of the plug does not
  // count.
  Host& host = Host::Get();
  for (uint64_t id : node.connections) {
    const Connection& c = host.connections.at(id);
    if (c.destination.node == &node && c.destination.path == path) return c.source.node;
  }
  return nullptr;
}

uint8_t Byte(double v) {
  v = std::isfinite(v) ? v : 0;
  return static_cast<uint8_t>(std::lround(std::fmin(std::fmax(v, 0.0), 1.0) * 255));
}

// A file texture's image resampled (nearest pixel) to width x height.
bool Resampled(const Node& file, int width, int height, std::vector<uint8_t>* rgba, std::string* error) {
  const Attr* name = FindTop(file, "fileTextureName");
  if (!name || name->text.empty()) {
    *error = "file texture " + file.name + " names no image";
    return false;
  }
  Image image;
  int code = FL_OK;
  if (!ReadImage(name->text, &image, &code)) {
    *error = "cannot read " + name->text + ": " + FLstrerror(code);
    return false;
  }
  size_t pixel = static_cast<size_t>(4) * image.bytesPerChannel;
  rgba->resize(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    // Multiplying before dividing keeps the integer mapping exact: from 4 source rows to 8 output
    // rows, y = 5 reads row 5 * 4 / 8 = 2. As y is below height, sy stays below image.height.
    size_t sy = static_cast<size_t>(y) * image.height / height;
    for (int x = 0; x < width; ++x) {
      size_t sx = static_cast<size_t>(x) * image.width / width;
      const uint8_t* s = image.pixels.data() + (sy * image.width + sx) * pixel;
      uint8_t* d = rgba->data() + (static_cast<size_t>(y) * width + x) * 4;
      // The high byte of a 16-bit channel comes first.
      for (int k = 0; k < 4; ++k) d[k] = s[k * image.bytesPerChannel];
    }
  }
  return true;
}

// The number is appended to the whole wanted name, even one that ends in a digit: if "tex1" is
// taken, the next try is "tex11".
std::string FreeName(const std::string& wanted) {
  Host& host = Host::Get();
  if (!host.FindNode(wanted)) return wanted;
  for (int n = 1;; ++n) {
    std::string name = wanted + std::to_string(n);
    if (!host.FindNode(name)) return name;
  }
}

}  // namespace

// Fills outSize only while both numbers are 0, so a size already set is kept. An unreadable header
// leaves the zeros in place and reports nothing.
void FillOutSize(Node& file) {
  const Attr* name = FindTop(file, "fileTextureName");
  Attr* size = const_cast<Attr*>(FindTop(file, "outSize"));
  if (!name || name->text.empty() || !size || size->children.size() != 2 || size->children[0].number != 0 ||
      size->children[1].number != 0)
    return;
  Image image;
  int code = FL_OK;
  if (!ReadImageHeader(name->text, &image, &code)) return;
  size->children[0].number = image.width;
  size->children[1].number = image.height;
}

// The node is made only after the image has been written, so any failure returns with the scene
// unchanged and the reason in error.
MStatus ConvertSolidTx(const std::vector<std::pair<std::string, bool>>& words, MelValue* result, std::string* error) {
  int width = 256, height = 256;
  std::string name = "solidTexture", file;
  std::vector<std::string> args;
  auto fail = [&](const std::string& text) {
    *error = "convertSolidTx: " + text;
    return MStatus::kFailure;
  };
  // Callers pass ++i, so the flag's value is consumed here. A flag at the end of the command fails
  // the bounds test instead of reading past words.
  auto resolution = [&](size_t i, int* out) {
    if (i >= words.size()) return false;
    MString text(words[i].first.c_str());
    if (!text.isInt()) return false;
    *out = text.asInt();
    return *out >= 1 && *out <= kMaxResolution;
  };
  for (size_t i = 0; i < words.size(); ++i) {
    const auto& [word, quoted] = words[i];
    // A quoted word is an argument even when it starts with a dash, and so is a lone "-".
    if (quoted || word.size() < 2 || word[0] != '-') {
      args.push_back(word);
    } else if (word == "-rx" || word == "-resolutionX") {
      if (!resolution(++i, &width)) return fail("-rx needs a size from 1 to 8192");
    } else if (word == "-ry" || word == "-resolutionY") {
      if (!resolution(++i, &height)) return fail("-ry needs a size from 1 to 8192");
    } else if (word == "-n" || word == "-name") {
      if (++i >= words.size()) return fail("-n needs a name");
      name = words[i].first;
    } else if (word == "-fin" || word == "-fileImageName") {
      if (++i >= words.size()) return fail("-fin needs a file name");
      file = words[i].first;
    } else if (word == "-uvr" || word == "-uvRange") {
      // The whole UV square is the only range baked here; the numbers are taken.
      for (int k = 0; k < 4; ++k)
        if (++i >= words.size() || !MString(words[i].first.c_str()).isDouble()) return fail("-uvr needs 4 numbers");
    } else {
      return fail("invalid flag: " + word);
    }
  }
  if (file.empty()) return fail("-fin names no file");
  if (args.empty() || args.size() > 2) return fail("give the texture and at most one surface");
  // The surface only has to exist; its path is not used in the bake.
  if (args.size() == 2) {
    MDagPath surface;
    if (!Host::Get().FindPath(args[1], &surface)) return fail("no surface " + args[1]);
  }
  std::string source = args[0];
  size_t dot = source.find('.');
  // Without a dot, substr(0, npos) yields the whole string, so plain node names need no separate
  // case.
  std::shared_ptr<Node> node = Host::Get().FindNode(source.substr(0, dot));
  if (!node) return fail("no node " + source);

  std::vector<uint8_t> rgba;
  Node* texture = KindHasFn(node->kind, MFn::kFileTexture) ? node.get() : nullptr;
  const Attr* colour = nullptr;
  // Resolve may answer with a pointer to this scratch, so it is declared outside the block to live
  // as long as colour does.
  Attr scratch;
  // An attribute narrows the choice made from the node's kind. The file node's own outColor still
  // bakes its image, while another of its attributes, unless fed by a file texture, clears texture
  // and bakes as a flat colour.
  if (dot != std::string::npos) {
    std::vector<PlugStep> path;
    if (!ParsePlugPath(*node, source.substr(dot + 1), &path) || !(colour = Resolve(*node, path, false, &scratch)))
      return fail("no attribute " + source);
    // An attribute fed by a file texture bakes that texture's image.
    if (Node* feeding = SourceOf(*node, path); feeding && KindHasFn(feeding->kind, MFn::kFileTexture))
      texture = feeding;
    else if (path.size() != 1 || colour->name != "outColor")
      texture = nullptr;
  }
  if (texture) {
    // Passing *error back into fail works because the prefixed string is built in full before it
    // is assigned over the old text.
    if (!Resampled(*texture, width, height, &rgba, error)) return fail(*error);
  } else {
    // A named attribute wins, then outColor, then color. If none gives three children or a number,
    // the 0.5 grey stays and is written as 128.
    if (!colour) colour = FindTop(*node, "outColor");
    if (!colour) colour = FindTop(*node, "color");
    double c[3] = {0.5, 0.5, 0.5};
    if (colour && colour->children.size() == 3)
      for (int k = 0; k < 3; ++k) c[k] = colour->children[k].number;
    else if (colour && IsNumeric(colour->type))
      c[0] = c[1] = c[2] = colour->number;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
      rgba[i] = Byte(c[0]), rgba[i + 1] = Byte(c[1]), rgba[i + 2] = Byte(c[2]), rgba[i + 3] = 255;
    }
  }
  int code = FL_OK;
  if (!WriteImage(file, width, height, rgba, &code)) return fail("cannot write " + file + ": " + FLstrerror(code));

  Host& host = Host::Get();
  auto made = host.NewNode(FreeName(name), "file", MFn::kFileTexture);
  // The attributes must exist before the loop below, which sets fileTextureName only where it
  // finds it. FillOutSize comes last because it reads that name.
  AddStandardAttrs(*made);
  for (Attr& a : made->attrs)
    if (a.name == "fileTextureName") a.text = file;
  FillOutSize(*made);
  *result = std::vector<std::string>{made->name};
  return MStatus::kSuccess;
}

}  // namespace kxmaya::detail
