// The MEL interpreter: quoting, statements, the session's answers, typed
// results, attributes, listings and deletion.
#include "maya_test_support.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using kxmaya_test::HostTest;
using MayaMel = HostTest;

// Runs MEL straight through the interpreter and returns its result as text, one entry per value. A
// failure is not recorded as a test failure here: the error text is dropped and the status reaches
// the caller through ok if it is given, so a caller that leaves ok out has to compare the returned
// lines.
std::vector<std::string> Lines(const std::string& mel, bool* ok = nullptr) {
  std::vector<std::string> lines;
  std::string error;
  MStatus status = kxmaya::RunMel(mel, &lines, &error);
  if (ok) *ok = static_cast<bool>(status);
  return lines;
}

// Takes the typed route through MGlobal, unlike Lines, so the result also has to convert to a
// string array. The check is not fatal: after a failed command the caller still receives whatever
// the array holds, possibly nothing.
std::vector<std::string> Strings(const char* mel) {
  MStringArray result;
  EXPECT_TRUE(MGlobal::executeCommand(mel, result)) << mel;
  std::vector<std::string> out;
  for (const MString& s : result.items()) out.push_back(s.str());
  return out;
}

TEST_F(MayaMel, QuotedTextIsOneArgumentOfOneCommand) {
  Load();
  // After C++ unescaping the MEL text is setProject "x\"; delete a". The escaped quote does not
  // end the argument, so the semicolon and the delete stay inside it.
  ASSERT_TRUE(MGlobal::executeCommand("setProject \"x\\\"; delete a\""));
  // The log keeps the command as it was written, backslash included, while the workspace query
  // below returns the unescaped project name.
  EXPECT_EQ(kxmaya::CommandLog(), (std::vector<std::string>{"setProject \"x\\\"; delete a\""}));
  EXPECT_FALSE(Node("a").isNull());
  EXPECT_EQ(Strings("workspace -query -fullName"), (std::vector<std::string>{"x\"; delete a"}));

  // The comment runs to the newline, not to the semicolon inside it, so its delete is skipped and
  // the third resetAE runs.
  ASSERT_TRUE(MGlobal::executeCommand("resetAE ; resetAE;// a comment; delete a\n resetAE"));
  // Five counts setProject, the workspace query that Strings sent, and three resetAE.
  EXPECT_EQ(kxmaya::CommandLog().size(), 5u);
  EXPECT_FALSE(Node("a").isNull());
  EXPECT_FALSE(MGlobal::executeCommand("setProject \"open"));
}

TEST_F(MayaMel, UnknownAndFailedCommandsStopTheText) {
  Load();
  std::string error;
  // Commands before the failing one have taken effect and stay in the log. The failing one is
  // logged too, but setProject after it is not reached, so the project name checked below is not
  // "y".
  EXPECT_FALSE(kxmaya::RunMel("resetAE; noSuchThing 1; setProject \"y\"", nullptr, &error));
  EXPECT_EQ(error, "Cannot find procedure \"noSuchThing\"");
  EXPECT_EQ(kxmaya::CommandLog(), (std::vector<std::string>{"resetAE", "noSuchThing 1"}));
  EXPECT_NE(Strings("workspace -q -fn")[0], "y");
  // Makes a command that is otherwise valid fail on request; about in the next check still works,
  // so the switch applies to the named command and not to the whole interpreter.
  kxmaya::FailCommand("resetAE");
  EXPECT_FALSE(MGlobal::executeCommand("resetAE"));
  EXPECT_TRUE(MGlobal::executeCommand("about -uil"));
  // Each text is malformed in its own way, among them a surplus argument, a missing or unknown
  // flag, a word that is no boolean, an axis that does not exist and text where an integer
  // belongs.
  for (const char* bad : {"resetAE 1", "about", "about -nope", "autoKeyframe -state maybe", "upAxis -axis x",
                          "internalVar -userScriptDir", "workspace -fullName", "optionVar -iv n x"})
    EXPECT_FALSE(MGlobal::executeCommand(bad)) << bad;
}

TEST_F(MayaMel, SessionAnswers) {
  Load();
  struct Case {
    const char* mel;
    std::string answer;
  } cases[] = {
      {"about -uiLanguage", "en_US"},
      {"about -version", "2010"},
      {"about -apiVersion", "201000"},
      {"upAxis -q -axis", "y"},
      {"optionVar -q workingUnitAngular", "deg"},
      {"optionVar -q kxExportCount", "3"},
      {"optionVar -q neverSet", "0"},
      {"internalVar -userAppDir", std::string(KXMAYA_FIXTURES) + "/prefs/"},
      {"workspace -query -fullName", std::string(KXMAYA_FIXTURES) + "/project"},
      {"autoKeyframe -query -state", "1"},
      {"pluginInfo -q -loaded KxNothing", "0"},
  };
  // Numbers and booleans come back as text here. An option variable that was never set and a
  // plug-in that was never loaded both answer "0" instead of failing.
  for (const Case& c : cases) EXPECT_EQ(Lines(c.mel), std::vector<std::string>{c.answer}) << c.mel;
  // Sets three pieces of session state in one text; the queries below read them back, partly
  // through the short flag names, so both spellings must reach the same state.
  ASSERT_TRUE(MGlobal::executeCommand("autoKeyframe -state false; upAxis -ax z; optionVar -sv kxLast \"a b\""));
  // Starts at a value the query cannot give, so the 0 below shows that the result was written.
  int state = -1;
  ASSERT_TRUE(MGlobal::executeCommand("autoKeyframe -q -st", state));
  EXPECT_EQ(state, 0);
  EXPECT_EQ(Lines("upAxis -q -ax"), std::vector<std::string>{"z"});
  EXPECT_EQ(Lines("optionVar -q kxLast"), std::vector<std::string>{"a b"});
  EXPECT_EQ(MGlobal::mayaVersion(), "2010");
}

TEST_F(MayaMel, TypedResultsMustFit) {
  Load();
  int number = 0;
  double real = 0;
  MString text;
  MStringArray texts;
  MDoubleArray doubles;
  // A result converts only where nothing is lost: text does not become a number, and a list of
  // several names becomes neither one string nor doubles. A single number does widen to a double
  // or turn into text, and a single string fits an array.
  EXPECT_FALSE(MGlobal::executeCommand("about -uiLanguage", number));
  EXPECT_FALSE(MGlobal::executeCommand("ls -type transform", text));
  EXPECT_FALSE(MGlobal::executeCommand("ls -type transform", doubles));
  EXPECT_TRUE(MGlobal::executeCommand("autoKeyframe -q -st", real));
  EXPECT_EQ(real, 1);
  EXPECT_TRUE(MGlobal::executeCommand("autoKeyframe -q -st", text));
  EXPECT_EQ(text, "1");
  EXPECT_TRUE(MGlobal::executeCommand("about -uiLanguage", texts));
  EXPECT_EQ(texts.length(), 1u);
  // The array still holds one entry from the query before, so a length of 0 shows that a command
  // without a result clears it.
  EXPECT_TRUE(MGlobal::executeCommand("resetAE", texts));
  EXPECT_EQ(texts.length(), 0u);
}

TEST_F(MayaMel, AttributesSetAndGet) {
  Load();
  ASSERT_TRUE(MGlobal::executeCommand("setAttr p.repeatUV 4 2"));
  MDoubleArray values;
  ASSERT_TRUE(MGlobal::executeCommand("getAttr p.repeatUV", values));
  EXPECT_EQ(values.items(), (std::vector<double>{4, 2}));
  // The second command writes both children at once, so the pair reads 3 and 1.5 whatever the
  // first left in repeatU.
  ASSERT_TRUE(MGlobal::executeCommand("setAttr p.repeatU 3; setAttr -type double2 p.repeatUV 3 1.5"));
  ASSERT_TRUE(MGlobal::executeCommand("getAttr p.repeatUV", values));
  EXPECT_EQ(values.items(), (std::vector<double>{3, 1.5}));
  // Angles in the interface's unit (degrees here), kept in radians.
  EXPECT_EQ(Lines("getAttr b.rotateY"), std::vector<std::string>{"90"});
  ASSERT_TRUE(MGlobal::executeCommand("setAttr b.rotate 0 45 0"));
  // MEL took 45 degrees; the plug answers in radians, about 0.785.
  EXPECT_NEAR(Plug("b", "rotateY").asDouble(), std::numbers::pi / 4, 1e-15);
  ASSERT_TRUE(MGlobal::executeCommand("setAttr -type \"string\" wood.fileTextureName \"b c.tga\""));
  EXPECT_EQ(Lines("getAttr wood.fileTextureName"), std::vector<std::string>{"b c.tga"});
  // The index in brackets is logical: element 9 can be addressed although the array has just 4
  // elements, because the size counts existing elements and not the highest index plus one.
  ASSERT_TRUE(MGlobal::executeCommand("setAttr c.visibility on; setAttr layers.inputs[9].alpha 0.25"));
  EXPECT_EQ(Lines("getAttr c.visibility"), std::vector<std::string>{"1"});
  EXPECT_EQ(Lines("getAttr -size layers.inputs"), std::vector<std::string>{"4"});
  EXPECT_EQ(Lines("getAttr layers.inputs[9].alpha"), std::vector<std::string>{"0.25"});
  EXPECT_EQ(Lines("getAttr skin.worldMatrix").size(), 16u);

  // Covers wrong value counts, wrong value types, unknown nodes and attributes, whole arrays, an
  // index on a plug that is no array, and a number too large for its attribute. The last entry
  // addresses element 11 with a bad value, which must not create the element.
  const char* refused[] = {
      "setAttr p.repeatUV 4",          "setAttr p.repeatUV 4 2 1",        "setAttr p.repeatUV \"4\" \"2\"",
      "setAttr wood.fileTextureName 3", "setAttr -type double3 p.repeatUV 1 2", "setAttr skin.worldMatrix 1",
      "setAttr nobody.x 1",            "setAttr p.nothing 1",             "setAttr layers.inputs 1",
      "getAttr layers.inputs",         "getAttr skinSG.surfaceShader",    "getAttr p",
      "setAttr p.repeatUV[0] 1",       "setAttr a.rotateOrder 1e12",      "setAttr layers.inputs[11].alpha x",
  };
  for (const char* mel : refused) EXPECT_FALSE(MGlobal::executeCommand(mel)) << mel;
  EXPECT_EQ(Lines("getAttr -size layers.inputs"), std::vector<std::string>{"4"});  // no element made
  // A refused command leaves no partial write: "setAttr p.repeatUV 4" fails without putting 4 into
  // the first child.
  ASSERT_TRUE(MGlobal::executeCommand("getAttr p.repeatUV", values));
  EXPECT_EQ(values.items(), (std::vector<double>{3, 1.5}));
}

TEST_F(MayaMel, ListingsFromTheScene) {
  Load();
  using V = std::vector<std::string>;
  EXPECT_EQ(Strings("ls -sl"), (V{"b", "wood"}));
  EXPECT_EQ(Strings("ls -sl -long"), (V{"|a|b", "wood"}));
  EXPECT_EQ(Strings("ls -type transform"), (V{"a", "b", "c"}));
  EXPECT_EQ(Strings("ls -type mesh -l"), (V{"|a|b|boxShape"}));
  EXPECT_EQ(Strings("ls \"l*\""), (V{"lambert1", "lightShape", "layers"}));  // every scene has lambert1
  EXPECT_EQ(Strings("ls -dag -s"), (V{"boxShape", "lightShape"}));
  // One entry per connection, not per node: wood feeds two elements of layers, so layers appears
  // twice, on either side of skin.
  EXPECT_EQ(Strings("listConnections -s false -d true wood.outColor"), (V{"layers", "skin", "layers"}));
  EXPECT_EQ(Strings("listConnections -s 0 -p 1 wood"),
            (V{"layers.inputs[7].color", "skin.color", "layers.inputs[0].color"}));
  EXPECT_EQ(Strings("listConnections -d false skin"), (V{"wood"}));
  EXPECT_EQ(Strings("listConnections -type shadingEngine skin"), (V{"skinSG"}));
  // With -c each answer becomes a pair, the plug on the asked node first and the node at the other
  // end second.
  EXPECT_EQ(Strings("listConnections -c true -d false skin.color"), (V{"skin.color", "wood"}));
  EXPECT_EQ(Strings("listConnections layers.inputs"), (V{"wood", "wood"}));
  EXPECT_FALSE(MGlobal::executeCommand("listConnections nobody"));
}

TEST_F(MayaMel, DeleteRemovesNamedNodesOrNone) {
  Load();
  // The names are resolved before anything is removed, so one unknown name keeps a alive as well.
  EXPECT_FALSE(MGlobal::executeCommand("delete a nobody"));
  EXPECT_FALSE(Node("a").isNull());
  ASSERT_TRUE(MGlobal::executeCommand("delete c"));
  EXPECT_TRUE(Node("c").isNull());
  EXPECT_FALSE(Node("boxShape").isNull());
  // Deleting b takes the shape below it along, as boxShape lives at |a|b|boxShape.
  ASSERT_TRUE(MGlobal::executeCommand("delete"));  // the selection: b and wood
  EXPECT_TRUE(Node("boxShape").isNull());
  EXPECT_TRUE(Node("wood").isNull());
  // The selection went with its nodes, so a bare delete now has nothing to work on and fails.
  EXPECT_FALSE(MGlobal::executeCommand("delete"));
  EXPECT_EQ(Strings("ls -type transform"), (std::vector<std::string>{"a"}));
}

// Names are looked up through an index of the scene's nodes: a deleted
// node is gone by name and by path, a scene loaded again is found anew.
TEST_F(MayaMel, NamesFollowDeletionAndANewScene) {
  Load();
  ASSERT_TRUE(MGlobal::executeCommand("delete c"));
  EXPECT_TRUE(Node("c").isNull());
  // Replaces the whole scene within one test. The name c was just looked up and found missing, so
  // an index kept from the old scene would still answer null below.
  Load();
  EXPECT_FALSE(Node("c").isNull());
  EXPECT_FALSE(Node("boxShape").isNull());
  ASSERT_TRUE(MGlobal::executeCommand("delete boxShape"));
  EXPECT_TRUE(Node("boxShape").isNull());
  EXPECT_FALSE(Node("a").isNull());
}

TEST_F(MayaMel, PluginsAreLoadedByTheHostOnly) {
  // No fixture is needed: the plug-in registry is separate from the scene. TearDown forgets the
  // plug-in again, so it does not reach the next test.
  kxmaya::CreatePluginObject("KxSomething", "/abs/KxSomething.so");
  EXPECT_EQ(Lines("pluginInfo -query -loaded KxSomething"), std::vector<std::string>{"1"});
  // For a plug-in the host has already created, the command just answers its name; a path the host
  // does not know is refused.
  EXPECT_EQ(Lines("loadPlugin -qt KxSomething"), std::vector<std::string>{"KxSomething"});
  EXPECT_FALSE(MGlobal::executeCommand("loadPlugin \"/tmp/evil.so\""));
  EXPECT_FALSE(MGlobal::executeCommand("pluginInfo -q -version Unknown"));
}

}  // namespace
