// Fuzz entry for the host's readers of outside text. The first byte picks
// the reader: even, a fixture (a fixture that loads must dump to a fixture
// that loads back to the same dump); odd, MEL run over a small scene.
#include <maya/host.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const char kScene[] = R"({
  "nodes": [
    {"name": "a", "type": "transform"},
    {"name": "s", "type": "mesh", "parents": ["a"]},
    {"name": "p", "type": "place2dTexture", "attributes": {
      "repeatUV": {"type": "float2", "value": [1, 1], "children": ["repeatU", "repeatV"]},
      "list": {"type": "float", "array": true, "elements": {"0": 1, "3": 2}}}},
    {"name": "f", "type": "file", "attributes": {"fileTextureName": {"type": "path", "value": "t.tga"}}}
  ],
  "connections": [["p.repeatU", "p.list[5]"]],
  "selection": ["s"]
})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string error;
  if (data[0] % 2 == 0) {
    if (kxmaya::LoadFixtureText(text, "/fuzz", &error)) {
      std::string dump = kxmaya::DumpScene();
      if (!kxmaya::LoadFixtureText(dump, "", &error) || kxmaya::DumpScene() != dump) std::abort();
    }
  } else {
    if (!kxmaya::LoadFixtureText(kScene, "/fuzz", &error)) std::abort();
    // It writes files wherever its text says.
    kxmaya::FailCommand("convertSolidTx");
    std::vector<std::string> lines;
    kxmaya::RunMel(text, &lines, &error);
    std::string dump = kxmaya::DumpScene();
    if (!kxmaya::LoadFixtureText(dump, "", &error)) std::abort();
  }
  kxmaya::ResetHostSwitches();
  kxmaya::ResetScene();
  return 0;
}
