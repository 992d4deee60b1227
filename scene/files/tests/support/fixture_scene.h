// The shared test scene of the scene file tests, built through zqr.h, and a
// member-by-member comparison of two scenes.
//
// The fixture: scene with two objects. Object 1 holds the node tree A(B(D),C):
// A carries a model (polygons with polygon vertices, UV layers; vertices with
// envelope weights; normals, polygon normals, colours, specular colours, UVs,
// tangent spaces) and a motion with two TRS motions (float and typical keys,
// quaternion keys); B a camera with a camera motion; C a light with a light
// motion; D an IK chain root with its chain. Object 1 also has materials (one
// with a material animation), textures (one with a texture animation),
// pictures, a custom shader, a TRS motion layer and material clusters.
// Object 2 holds one node with a bone, and the scene has camera-change keys.
// Values are chosen to print exactly in six decimals, and members whose
// library default differs from the file format's default (camera aspect,
// light intensity and decline, shape-key/morph-target switches) hold the
// file format's default, so a reader that falls back to the library's
// default is caught.
#pragma once

#include <cstdint>
#include <string>

#include "zqr.h"

// Builds the fixture into *scene (overwritten). 0 or the first zq error.
// keys 0 builds it as described above. keys 1 or more gives every key list
// that many keys, links every channel of every motion and animation (float
// and typical keys in turn) and adds the items the plain fixture lacks: a
// second morph target and motion layer with typical weights, the remaining
// shape-key and morph-target lists, and under the bone node an instance (its
// motion with plain UID keys), an IK bone and an IK effector.
int BuildFixtureScene(ZQR_HANDLE* scene, int32_t keys = 0);

// Walks both scenes from their roots (links are followed with an explicit
// stack, so long sibling chains and deep trees are fine) and compares every
// member the item has, floats bit for bit. Returns "" when equal, else a text
// naming the first differences (item path, member id, both values).
// Backward links (parent, previous sibling, previous object) are not followed.
std::string CompareScenes(ZQR_HANDLE* a, ZQR_HANDLE* b);

// A hash of the same walk: every member of every element reachable from the
// scene, links followed (backward links by the ID and type they name), and
// each read's result code. Equal scenes give equal digests in any process,
// so two builds can be compared by what they print.
std::string SceneDigest(ZQR_HANDLE* scene);

// Convenience for tests: a fresh library period (zqSysExitSystem +
// zqSysInitSystem).
void ResetSceneLibrary();
