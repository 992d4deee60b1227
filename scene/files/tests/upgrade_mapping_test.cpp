// The upgrade's item and member mapping, on 0.90 scenes built in memory and
// on the same scenes written and read back by the 0.90 library.
#include <cmath>
#include <functional>
#include <variant>

#include "support/reader_support.h"
#include "upgrade/upgrade_support.h"

namespace upgrade_test {
namespace {

using Floats = std::vector<float>;

// One 0.90 scene with one of every item the upgrade maps:
//   object 5 "obj" (picture 2) -> object 6
//   node 1 "root": model 11 (polygon, vertices, vectors, material 1 + texture 41),
//                  motion with a rotation type only
//     child node 2: model 12 (material 1, texture 41), motion with TRS keys,
//                   user keys and a model motion (shape key, morph target,
//                   material animations for materials 1 and 9)
//     sibling node 3: light, light motion
//     sibling node 4: camera, camera motion
//     sibling node 7: item type 0x4000 without an item
//     sibling node 8: IK chain root; node 9: instance; node 10: bone;
//     node 13: IK bone; node 14: IK effector
class Mapping : public Upgrade {
protected:
    // Makes a node with only its number and name. The caller hangs everything else on the returned
    // handle: the item on 0x3006, the motion on 0x3017, the first child on 0x3014 and the next
    // sibling on 0x3015. The numbers matter because other data refers to nodes by them, such as
    // the envelope weights and the IK chain.
    H90 Node(int32_t id, const char* name) {
        H90 n = b_.Make(0x3000);
        b_.Int(n, 0, 0x3001, id);
        b_.Text(n, 0, 0x3002, name);
        return n;
    }

    // Builds a model holding one material with one texture, and no geometry. Scene() calls it
    // twice with different model ids but the same material id, so two materials numbered 1 meet in
    // one object and the upgrade has to keep them apart. A value changed here changes both models,
    // and the expectations in Cases() must follow.
    H90 Model(int32_t id, int32_t materialID) {
        H90 m = b_.Make(0x4000);
        b_.Int(m, 0, 0x4001, id);
        H90 mats = b_.Make(0x12000);
        b_.Int(mats, 0, 0x12001, materialID);
        b_.Text(mats, 0, 0x12002, "mat");
        b_.Int(mats, 0, 0x12005, 3);
        // The three colours differ in each component, so a mix-up of members shows. The member
        // numbers do not follow the order of the values: 0x12007 is expected back as diffuse,
        // 0x12006 as ambient and 0x12008 as specular.
        b_.Floats(mats, 0, 0x12007, {0.1f, 0.2f, 0.3f});
        b_.Floats(mats, 0, 0x12006, {0.4f, 0.5f, 0.6f});
        b_.Floats(mats, 0, 0x12008, {0.7f, 0.8f, 0.9f});
        b_.Float(mats, 0, 0x12017, 2.5f);
        b_.Float(mats, 0, 0x12019, 3.5f);
        b_.Float(mats, 0, 0x1200A, 0.25f);
        b_.Float(mats, 0, 0x12010, 0.125f);
        b_.Float(mats, 0, 0x12011, 1.5f);
        // Of the four flags only 0x1200C is false, and the wire flag is the only one expected as
        // 0, so wire swapped with one of the others fails.
        b_.Bool(mats, 0, 0x12016, true);
        b_.Bool(mats, 0, 0x1200B, true);
        b_.Bool(mats, 0, 0x1200C, false);
        b_.Bool(mats, 0, 0x1200D, true);
        // Set on the 0.90 material but expected on the material cluster, as its vertex colour
        // value, not on the upgraded material.
        b_.Int(mats, 0, 0x12018, 2);
        H90 tex = b_.Make(0x13000);
        // Texture animations find their texture by this number. ModelMotion() has one animation
        // for 41, which must arrive, and one for 99, which matches nothing.
        b_.Int(tex, 0, 0x13001, 41);
        b_.Text(tex, 0, 0x13002, "tex");
        b_.Int(tex, 0, 0x13005, 2);
        // A texture names its picture by number. The 2 expected as the texture's picture is the id
        // of the one picture that Scene() puts on the object.
        b_.Int(tex, 0, 0x13006, 2);
        b_.Int(tex, 0, 0x13007, 3);
        b_.Int(tex, 0, 0x1301E, 1);
        b_.Int(tex, 0, 0x13009, 4);
        b_.Int(tex, 0, 0x1300A, 1);
        b_.Int(tex, 0, 0x13011, 2);
        b_.Float(tex, 0, 0x13017, 0.5f);
        b_.Float(tex, 0, 0x13018, 0.75f);
        // Repeat and scale take the run 2, 3, 4, 5 over consecutive members, so each expected
        // value points at one source member: u repeat 2, v repeat 3, u scale 4, v scale 5.
        b_.Float(tex, 0, 0x13013, 2);
        b_.Float(tex, 0, 0x13014, 3);
        b_.Float(tex, 0, 0x13015, 4);
        b_.Float(tex, 0, 0x13016, 5);
        // Only the two ends of the crop range have a case of their own: 0.1 comes back as the
        // smallest u and 0.9 as the largest v.
        b_.Float(tex, 0, 0x1300B, 0.1f);
        b_.Float(tex, 0, 0x1300C, 0.2f);
        b_.Float(tex, 0, 0x1300D, 0.8f);
        b_.Float(tex, 0, 0x1300E, 0.9f);
        b_.Float(tex, 0, 0x13012, 0.6f);
        b_.Bool(tex, 0, 0x1300F, true);
        b_.Bool(tex, 0, 0x13010, false);
        b_.Link(mats, 0, 0x12013, tex);
        // In the 0.90 data a list and its length are separate members, here 0x12013 and 0x12012.
        // The length must agree with the number of elements given to Make, which is one when Make
        // gets no count. The same pairing holds for the lists below.
        b_.Int(mats, 0, 0x12012, 1);
        b_.Link(m, 0, 0x4007, mats);
        b_.Int(m, 0, 0x4006, 1);
        return m;
    }

    // Adds one triangle, its three vertices and five vector lists to a model that Model() has
    // made. Only the root's model gets them, so the geometry cases look there and model 12 stays
    // without polygons or vertices.
    void Geometry(H90& m) {
        H90 polys = b_.Make(0x6000);
        b_.Int(polys, 0, 0x6001, 21);
        // These two values are expected back as polygon type 1 and as material cluster (1 << 16) |
        // 1 = 65537. The reference to the material thus gains the node number in its upper half,
        // just as the material ids do. Were only one side changed, the polygon would point at no
        // cluster.
        b_.Int(polys, 0, 0x6005, 1);
        b_.Int(polys, 0, 0x6006, 1);
        b_.Int(polys, 0, 0x600A, 0);
        H90 pv = b_.Make(0x7000, 3);
        for (int32_t v = 0; v < 3; ++v) {
            // The corners run through the vertices backwards while the normals run forwards, so
            // the two indices differ at the outer corners: corner 2 has vertex 0 and normal 2. At
            // corner 1 both are 1, which is why the vertex and normal cases read corner 2. The
            // colour indices start at 10 and 20, so corner 1 gives 11 and 21.
            b_.Int(pv, v, 0x7001, 2 - v);
            b_.Int(pv, v, 0x7007, v);
            b_.Int(pv, v, 0x7008, 10 + v);
            b_.Int(pv, v, 0x7009, 20 + v);
        }
        H90 layers = b_.Make(0x35000);
        b_.Int(layers, 0, 0x35001, 7);
        // Only the middle corner has a UV layer, so the case that reads it must ask for index 1.
        b_.Link(pv, 1, 0x700B, layers);
        b_.Int(pv, 1, 0x700A, 1);
        b_.Link(polys, 0, 0x6003, pv);
        b_.Int(polys, 0, 0x6002, 3);
        b_.Link(m, 0, 0x4003, polys);
        b_.Int(m, 0, 0x4002, 1);

        H90 verts = b_.Make(0x10000, 3);
        for (int32_t v = 0; v < 3; ++v) {
            // Vertex ids start at 30 so that an id cannot pass for an index. Vertex 2 has id 32
            // and position 2, 2.5, -1, the values its cases expect.
            b_.Int(verts, v, 0x10001, 30 + v);
            b_.Floats(verts, v, 0x10002, {float(v), float(v) + 0.5f, -1.0f});
        }
        // Two weights on the last vertex only, 0.75 for node 1 and 0.25 for node 2. They add up to
        // 1 and name nodes that Scene() creates, so the influences are complete and their nodes
        // exist.
        H90 weights = b_.Make(0x11000, 2);
        b_.Int(weights, 0, 0x11001, 1);
        b_.Float(weights, 0, 0x11002, 0.75f);
        b_.Int(weights, 1, 0x11001, 2);
        b_.Float(weights, 1, 0x11002, 0.25f);
        b_.Link(verts, 2, 0x10005, weights);
        b_.Int(verts, 2, 0x10004, 2);
        b_.Link(m, 0, 0x4005, verts);
        b_.Int(m, 0, 0x4004, 3);

        // Makes a list of one vector and ties it to the model. It relies on these item types
        // sharing a layout, with the id at type + 1 and the value at type + 2: for 0x38000 that is
        // 0x38001 and 0x38002. The length member comes before the list member in the arguments,
        // and the value must have as many components as the type holds.
        auto vectors = [&](int32_t type, uint32_t count, uint32_t handle, std::initializer_list<float> v) {
            H90 list = b_.Make(type);
            b_.Int(list, 0, type + 1, 50);
            b_.Floats(list, 0, type + 2, v);
            b_.Link(m, 0, handle, list);
            b_.Int(m, 0, count, 1);
        };
        vectors(0x38000, 0x400B, 0x400C, {0, 0, 1});
        vectors(0x38000, 0x400D, 0x400E, {0, 1, 0});
        // The two colour lists have four components and are expected turned by one place: 0.1,
        // 0.2, 0.3, 0.4 becomes 0.2, 0.3, 0.4, 0.1. Four different values are needed here, since
        // equal ones would hide a missing or doubled turn.
        vectors(0x40000, 0x400F, 0x4010, {0.1f, 0.2f, 0.3f, 0.4f});
        vectors(0x40000, 0x4011, 0x4012, {0.5f, 0.6f, 0.7f, 0.8f});
        vectors(0x37000, 0x4013, 0x4014, {0.25f, 0.75f});
    }

    // Builds the whole tree and returns its top, through which the rest is reached by links. Items
    // are linked first and often extended later, for example the light hangs on the child before
    // it gets its own sibling, so this code depends on a link referring to the item and not to a
    // snapshot of it.
    H90 Scene() {
        H90 scene = b_.Make(0x1000);
        b_.Text(scene, 0, 0x1002, "dev");
        b_.Text(scene, 0, 0x1003, "tool");
        b_.Text(scene, 0, 0x1004, "1.2");
        b_.Text(scene, 0, 0x1005, "scene");
        b_.Float(scene, 0, 0x100C, 1);
        b_.Float(scene, 0, 0x100D, 90);
        b_.Float(scene, 0, 0x100E, 30);
        b_.Int(scene, 0, 0x1011, 1);
        b_.Floats(scene, 0, 0x1012, {1, 2, 3});
        // Two camera changes with only the second filled in. The cases read index 1, so an upgrade
        // that handled just the first element of a list would fail.
        H90 changes = b_.Make(0x104000, 2);
        b_.Float(changes, 1, 0x104001, 12);
        b_.Int(changes, 1, 0x104002, 3);
        b_.Int(changes, 1, 0x104003, 7);
        b_.Link(scene, 0, 0x100B, changes);
        b_.Int(scene, 0, 0x100A, 2);

        H90 object = b_.Make(0x2000);
        b_.Int(object, 0, 0x2001, 5);
        b_.Text(object, 0, 0x2002, "obj");
        b_.Int(object, 0, 0x2016, 1);
        // Picture number 2 is what the texture's picture reference and the picture change in
        // ModelMotion() both name. Changing it here alone would leave them pointing at nothing.
        H90 pictures = b_.Make(0x19000);
        b_.Int(pictures, 0, 0x19001, 2);
        b_.Text(pictures, 0, 0x19002, "a.tga");
        b_.Int(pictures, 0, 0x19004, 64);
        b_.Int(pictures, 0, 0x19005, 32);
        b_.Int(pictures, 0, 0x19006, 24);
        b_.Int(pictures, 0, 0x19007, 1);
        b_.Link(object, 0, 0x2010, pictures);
        b_.Int(object, 0, 0x200F, 1);
        H90 second = b_.Make(0x2000);
        b_.Int(second, 0, 0x2001, 6);
        // Objects form a chain, not an array: the second hangs on the first through 0x2012, while
        // 0x1006 on the scene counts both. The second has only a number, and the upgraded scene
        // must offer it as the next of object 5.
        b_.Link(object, 0, 0x2012, second);
        b_.Link(scene, 0, 0x1007, object);
        b_.Int(scene, 0, 0x1006, 2);

        H90 root = Node(1, "root");
        b_.Int(root, 0, 0x3008, 2);
        // Current and initial transforms use the same digits with opposite signs, 1 to 9 and -1 to
        // -9, so a case fails if the upgrade takes a vector from the wrong set or the wrong
        // member.
        b_.Floats(root, 0, 0x300A, {1, 2, 3});
        b_.Floats(root, 0, 0x300B, {4, 5, 6});
        b_.Floats(root, 0, 0x300D, {7, 8, 9});
        b_.Floats(root, 0, 0x300F, {-1, -2, -3});
        b_.Floats(root, 0, 0x3010, {-4, -5, -6});
        b_.Floats(root, 0, 0x3012, {-7, -8, -9});
        // These are the same four numbers that the colours use, but a quaternion must keep its
        // order. The pair of expectations shows that the turn belongs to colours and not to
        // four-component values in general.
        b_.Floats(root, 0, 0x300C, {0.1f, 0.2f, 0.3f, 0.4f});
        b_.Floats(root, 0, 0x3011, {0.5f, 0.6f, 0.7f, 0.8f});
        b_.Int(root, 0, 0x301F, 3);
        // Only three inheritance flags are switched off: y translation, z rotation and z scale are
        // expected as 0. The x translation and x scale are expected as 1 although nothing sets
        // them here, so the cases also cover members that were left alone.
        b_.Bool(root, 0, 0x3022, false);
        b_.Bool(root, 0, 0x3026, false);
        b_.Bool(root, 0, 0x3029, false);
        b_.Floats(root, 0, 0x301B, {1, 0, 0});
        b_.Floats(root, 0, 0x301C, {0, 1, 0});
        b_.Floats(root, 0, 0x301D, {0, 0, 1});
        b_.Floats(root, 0, 0x301E, {1, 1, 0});
        b_.Bool(root, 0, 0x3020, true);
        H90 model1 = Model(11, 1);
        Geometry(model1);
        b_.Link(root, 0, 0x3006, model1);
        // A motion with a rotation order but no keys. The upgrade is expected to make no motion
        // for the root from it, which WhatTheUpgradeDoesNotMake checks. Adding a key here would
        // break that test.
        H90 rotationOnly = b_.Make(0x20000);
        b_.Int(rotationOnly, 0, 0x20005, 4);
        b_.Link(root, 0, 0x3017, rotationOnly);
        b_.Link(object, 0, 0x200B, root);

        H90 child = Node(2, "child");
        // Material number 1 is used again on purpose, in a second model of the same object. The
        // results must be told apart by node: (1 << 16) | 1 for the root and (2 << 16) | 1 for
        // this node.
        b_.Link(child, 0, 0x3006, Model(12, 1));
        b_.Link(child, 0, 0x3017, ModelMotion());
        b_.Link(root, 0, 0x3014, child);

        H90 light = Node(3, "light");
        H90 l = b_.Make(0x18000);
        b_.Int(l, 0, 0x18001, 60);
        b_.Int(l, 0, 0x18002, 3);
        b_.Int(l, 0, 0x18010, 1);
        b_.Floats(l, 0, 0x18003, {0.1f, 0.2f, 0.3f, 0.4f});
        b_.Floats(l, 0, 0x18011, {0, -1, 0});
        b_.Floats(l, 0, 0x18004, {5, 6, 7});
        // Fills eight consecutive members, 0x18005 to 0x1800C, with 1 to 8, so a value tells which
        // member it came from. For example 0x18008 holds 4, expected as the inner range, and
        // 0x1800C holds 8, expected as the end of the far range.
        for (uint32_t i = 0; i < 8; ++i) b_.Float(l, 0, 0x18005 + i, float(i + 1));
        b_.Float(l, 0, 0x1800D, 2);
        b_.Link(light, 0, 0x3006, l);
        b_.Link(light, 0, 0x3017, LightMotion());
        b_.Link(child, 0, 0x3015, light);

        H90 camera = Node(4, "camera");
        H90 c = b_.Make(0x17000);
        b_.Int(c, 0, 0x17001, 70);
        b_.Int(c, 0, 0x17002, 1);
        b_.Floats(c, 0, 0x17003, {1, 2, 3});
        b_.Floats(c, 0, 0x1700A, {0, 1, 0});
        b_.Float(c, 0, 0x17004, 0.5f);
        b_.Float(c, 0, 0x17005, 45);
        b_.Float(c, 0, 0x17006, 0.1f);
        b_.Float(c, 0, 0x17007, 1000);
        b_.Float(c, 0, 0x1700B, 1.5f);
        b_.Link(camera, 0, 0x3006, c);
        b_.Link(camera, 0, 0x3017, CameraMotion());
        b_.Link(light, 0, 0x3015, camera);

        H90 empty = Node(7, "no item");
        // The one place where the item type of a node is set by hand. The node claims type 0x4000
        // but has nothing linked at 0x3006, and the upgraded node must then have no item at all.
        b_.Int(empty, 0, 0x3005, 0x4000);
        b_.Link(camera, 0, 0x3015, empty);

        H90 chainRoot = Node(8, "chain");
        H90 cr = b_.Make(0x41000);
        b_.Int(cr, 0, 0x41001, 80);
        b_.Bool(cr, 0, 0x41002, true);
        // The chain names its nodes by number, so nodes 9 and 10 can be created further down. The
        // case reads the second entry and expects 10.
        H90 chain = b_.Make(0x42000, 2);
        b_.Int(chain, 0, 0x42001, 9);
        b_.Int(chain, 1, 0x42001, 10);
        b_.Link(cr, 0, 0x41004, chain);
        b_.Int(cr, 0, 0x41003, 2);
        b_.Link(chainRoot, 0, 0x3006, cr);
        b_.Link(empty, 0, 0x3015, chainRoot);

        // Holds the last node of the sibling chain. The lambda below captures it by reference and
        // moves it on, so each call appends one node at the end.
        H90 previous = chainRoot;
        // Makes a node with an item of the given type, appends it to the chain and returns the
        // item, not the node, so that the caller can fill in more members. The id goes to type +
        // 1, which these four item types share. The order of the calls fixes the numbers used with
        // Sibling(): instance 5, bone 6, IK bone 7 and effector 8.
        auto item = [&](int32_t nodeID, int32_t type, int32_t id) {
            H90 n = Node(nodeID, "item");
            H90 it = b_.Make(type);
            b_.Int(it, 0, type + 1, id);
            b_.Link(n, 0, 0x3006, it);
            b_.Link(previous, 0, 0x3015, n);
            previous = n;
            return it;
        };
        H90 instance = item(9, 0x15000, 90);
        b_.Text(instance, 0, 0x15002, "source");
        item(10, 0x16000, 100);
        H90 ikBone = item(13, 0x43000, 130);
        b_.Float(ikBone, 0, 0x43002, 2.5f);
        b_.Floats(ikBone, 0, 0x43003, {1, 2, 3});
        item(14, 0x44000, 140);
        return scene;
    }

    // Builds the motion of node 2, with transform keys, user keys and display keys on the motion
    // itself and the model's own animation in a separate item at 0x2000E. It covers filled and
    // empty channels side by side, and animations whose targets do not exist.
    H90 ModelMotion() {
        H90 motion = b_.Make(0x20000);
        b_.Int(motion, 0, 0x20005, 5);
        // translation: keys on y only; rotation: none; scale: x and z
        H90 ty = b_.FloatKeys({{0, 1}, {10, 2}});
        // A channel with several axes needs three parallel arrays: the key lists, their types and
        // their lengths. An axis without keys has an empty handle and length 0 but still a type.
        // FloatKeys takes pairs of frame and value, so the second y key is value 2 at frame 10.
        b_.Links(motion, 0, 0x20003, {H90{}, ty, H90{}});
        b_.Ints(motion, 0, 0x20001, {0x100000, 0x100000, 0x100000});
        b_.Ints(motion, 0, 0x20002, {0, 2, 0});
        H90 sx = b_.FloatKeys({{0, 1}});
        H90 sz = b_.FloatKeys({{0, 3}, {5, 4}, {9, 5}});
        b_.Links(motion, 0, 0x2000C, {sx, H90{}, sz});
        b_.Ints(motion, 0, 0x2000A, {0x100000, 0x100000, 0x100000});
        // The lengths must match the lists axis by axis: one key on x, none on y, three on z. The
        // last z key is value 5 at frame 9, which the case reads at index 2.
        b_.Ints(motion, 0, 0x2000B, {1, 0, 3});
        H90 q = b_.Make(0x102000);
        b_.Float(q, 0, 0x102001, 4);
        b_.Floats(q, 0, 0x102002, {0.1f, 0.2f, 0.3f, 0.9f});
        b_.Link(motion, 0, 0x20009, q);
        b_.Int(motion, 0, 0x20008, 1);
        // A user key that carries its own interpolation type and two parameter vectors. The
        // channel's type member 0x20011 must hold the type of this list, 0x105000, because a user
        // channel can hold more than one kind of key.
        H90 user = b_.Make(0x105000);
        b_.Float(user, 0, 0x105001, 3);
        b_.Int(user, 0, 0x105002, 0x802);
        b_.Float(user, 0, 0x105003, 7);
        b_.Floats(user, 0, 0x105004, {1, 2, 3});
        b_.Floats(user, 0, 0x105005, {4, 5, 6});
        b_.Link(motion, 0, 0x20013, user);
        b_.Int(motion, 0, 0x20011, 0x105000);
        b_.Int(motion, 0, 0x20012, 1);
        H90 uid = b_.Make(0x107000);
        b_.Float(uid, 0, 0x107001, 2);
        b_.Int(uid, 0, 0x107002, 0x201);
        // The value lies above the largest signed 32-bit number. Cases() reads it as a signed
        // integer and therefore expects the same bits as int32_t(0xFFFFFFF0u), which is -16. A
        // detour through float would lose the low bits.
        b_.Uint(uid, 0, 0x107003, 0xFFFFFFF0u);
        b_.Link(motion, 0, 0x20016, uid);
        b_.Int(motion, 0, 0x20014, 0x107000);
        b_.Int(motion, 0, 0x20015, 1);
        // Channel does in one call what is written out above for single channels: it takes the
        // list, type and length members in that order, then the keys and how many there are.
        b_.Channel(motion, 0x20019, 0x20017, 0x20018, b_.FloatKeys({{8, 1}}), 1);

        H90 mm = b_.Make(0x21000);
        H90 shape = b_.Make(0x22000);
        b_.Float(shape, 0, 0x22001, 6);
        // One use flag is switched off and is expected as 0 for vertex colour, while the position
        // flag is left alone and expected as 1. The morph target below does the same with its UV
        // flag.
        b_.Bool(shape, 0, 0x2200B, false);
        H90 sv = b_.Make(0x38000);
        b_.Floats(sv, 0, 0x38002, {1, 2, 3});
        b_.Link(shape, 0, 0x2200E, sv);
        b_.Int(shape, 0, 0x2200D, 1);
        b_.Link(mm, 0, 0x21002, shape);
        b_.Int(mm, 0, 0x21001, 1);
        H90 morph = b_.Make(0x31000);
        b_.Text(morph, 0, 0x3100D, "smile");
        b_.Bool(morph, 0, 0x3100C, false);
        H90 md = b_.Make(0x40000);
        // A colour stored inside a morph target. It must be turned like the colours of the model
        // itself, giving 0.2, 0.3, 0.4, 0.1.
        b_.Floats(md, 0, 0x40002, {0.1f, 0.2f, 0.3f, 0.4f});
        b_.Link(morph, 0, 0x31015, md);
        b_.Int(morph, 0, 0x31014, 1);
        H90 weight = b_.FloatKeys({{0, 0}, {5, 1}});
        b_.Link(morph, 0, 0x31008, weight);
        b_.Int(morph, 0, 0x31006, 0x100000);
        b_.Int(morph, 0, 0x31007, 2);
        b_.Link(mm, 0, 0x2100D, morph);
        b_.Int(mm, 0, 0x2100C, 1);

        // One element for each animated material, matched by material number. Element 0 names
        // material 1, which both models have, but the motion belongs to node 2, so its keys must
        // arrive on the second upgraded material and not on the first.
        H90 anims = b_.Make(0x27000, 2);
        b_.Int(anims, 0, 0x27001, 1);
        H90 transparency = b_.FloatKeys({{0, 0.5f}, {4, 1}});
        b_.Link(anims, 0, 0x27004, transparency);
        b_.Int(anims, 0, 0x27002, 0x100000);
        b_.Int(anims, 0, 0x27003, 2);
        // Only the middle component of the diffuse colour has a key. It must still be found at
        // axis 1, so the upgrade may not close up the empty axes.
        H90 green = b_.FloatKeys({{1, 0.25f}});
        b_.Links(anims, 0, 0x27007, {H90{}, green, H90{}});
        b_.Ints(anims, 0, 0x27005, {0x100000, 0x100000, 0x100000});
        b_.Ints(anims, 0, 0x27006, {0, 1, 0});
        H90 texAnims = b_.Make(0x28000, 2);
        b_.Int(texAnims, 0, 0x28001, 41);
        // The first entry is left as made and the second switches to picture 2 at frame 10. The
        // case reads index 1.
        H90 pictures = b_.Make(0x103000, 2);
        b_.Float(pictures, 1, 0x103001, 10);
        b_.Int(pictures, 1, 0x103002, 2);
        b_.Link(texAnims, 0, 0x28003, pictures);
        b_.Int(texAnims, 0, 0x28002, 2);
        H90 u = b_.FloatKeys({{0, 0.5f}});
        b_.Link(texAnims, 0, 0x28008, u);
        b_.Int(texAnims, 0, 0x28006, 0x100000);
        b_.Int(texAnims, 0, 0x28007, 1);
        b_.Int(texAnims, 1, 0x28001, 99);  // no such texture
        b_.Link(anims, 0, 0x2700F, texAnims);
        b_.Int(anims, 0, 0x2700E, 2);
        b_.Int(anims, 1, 0x27001, 9);  // no such material
        // This element gets a real key so that it is dropped because its material is unknown, and
        // not because it is empty.
        H90 lost = b_.FloatKeys({{0, 0}});
        b_.Link(anims, 1, 0x27004, lost);
        b_.Int(anims, 1, 0x27002, 0x100000);
        b_.Int(anims, 1, 0x27003, 1);
        b_.Link(mm, 0, 0x21006, anims);
        b_.Int(mm, 0, 0x21005, 2);
        b_.Link(motion, 0, 0x2000E, mm);
        return motion;
    }

    // Colour component a, b, c, d with 1, 2, 3, 4 keys.
    H90 LightMotion() {
        H90 motion = b_.Make(0x20000);
        H90 lm = b_.Make(0x30000);
        std::vector<H90> colour;
        for (int k = 1; k <= 4; ++k) {
            std::vector<std::pair<float, float>> keys;
            // Component k gets k keys at frames 0 to k - 1, each with the value k. The length and
            // the values both identify the component, so a list that lands in the wrong place is
            // noticed either way.
            for (int i = 0; i < k; ++i) keys.push_back({float(i), float(k)});
            colour.push_back(b_.FloatKeys(keys));
        }
        b_.Links(lm, 0, 0x30003, colour);
        b_.Ints(lm, 0, 0x30001, {0x100000, 0x100000, 0x100000, 0x100000});
        b_.Ints(lm, 0, 0x30002, {1, 2, 3, 4});
        // Four single channels with different values: 9 is expected among the outer range keys, 7
        // among the inner angle keys, 6 among the near range end keys, and 2 then 3 as the
        // intensity keys. A channel put under the wrong member therefore shows a foreign number.
        b_.Channel(lm, 0x3000F, 0x3000D, 0x3000E, b_.FloatKeys({{0, 9}}), 1);
        b_.Channel(lm, 0x3000C, 0x3000A, 0x3000B, b_.FloatKeys({{0, 7}}), 1);
        b_.Channel(lm, 0x30018, 0x30016, 0x30017, b_.FloatKeys({{0, 6}}), 1);
        b_.Channel(lm, 0x30021, 0x3001F, 0x30020, b_.FloatKeys({{0, 2}, {1, 3}}), 2);
        b_.Link(motion, 0, 0x2000E, lm);
        return motion;
    }

    // Roll has two keys and the target has a key on z only, so the target case also shows that an
    // axis keeps its place when the two before it are empty.
    H90 CameraMotion() {
        H90 motion = b_.Make(0x20000);
        H90 cm = b_.Make(0x29000);
        b_.Channel(cm, 0x29006, 0x29004, 0x29005, b_.FloatKeys({{0, 0.5f}, {2, 1}}), 2);
        H90 tz = b_.FloatKeys({{0, 9}});
        b_.Links(cm, 0, 0x29003, {H90{}, H90{}, tz});
        b_.Ints(cm, 0, 0x29001, {0x100000, 0x100000, 0x100000});
        b_.Ints(cm, 0, 0x29002, {0, 0, 1});
        b_.Link(motion, 0, 0x2000E, cm);
        return motion;
    }
};

// Expected values: a member of a generation-1 item found from the scene.
struct Case {
    // Printed with a failure through SCOPED_TRACE. The cases share one loop, so without it a
    // failure would not tell which row it came from.
    const char* name;
    // A function instead of a handle, because the table is built once while each converted scene
    // has its own handles. It walks from the scene to the item that holds the member.
    std::function<ZQR_HANDLE(ZQR_HANDLE scene)> item;
    int32_t index;
    uint32_t member;
    // The stored type picks the getter in ExpectEachCase, so it must fit the member and not just
    // the number. A single float is written Floats{1}, since a plain 1 would be stored as an
    // integer and read with GetInt.
    std::variant<int32_t, Floats, std::string> value;
};

// The helpers from here to Axis() name positions in the upgraded scene. They build on each other
// by following one link at a time, so they mirror the shape that Scene() gives the tree. If a node
// is moved there, the helpers and the sibling numbers in the cases must move with it.
ZQR_HANDLE ObjectOf(ZQR_HANDLE s) { return Get(s, 0, ZQM_OBJECT); }
ZQR_HANDLE RootOf(ZQR_HANDLE s) { return Get(ObjectOf(s), 0, ZQM_NODE); }
ZQR_HANDLE ChildOf(ZQR_HANDLE s) { return Get(RootOf(s), 0, ZQM_CHILD); }
// The n-th sibling after the root's child.
ZQR_HANDLE Sibling(ZQR_HANDLE s, int n) {
    // With n = 0 this is the child itself, node 2. Then follow the light (1), the camera (2), the
    // node without an item (3), the chain root (4), the instance (5), the bone (6), the IK bone
    // (7) and the effector (8).
    ZQR_HANDLE node = ChildOf(s);
    for (int i = 0; i < n; ++i) node = Get(node, 0, ZQM_SIBLING);
    return node;
}
ZQR_HANDLE ModelOf(ZQR_HANDLE s) { return Get(RootOf(s), 0, ZQM_ITEM); }
// In the upgraded scene the materials are one list on the object, where the 0.90 data keeps them
// on each model. Index 0 comes from the root's model and index 1 from node 2's model.
ZQR_HANDLE Materials(ZQR_HANDLE s) { return Get(ObjectOf(s), 0, ZQM_MATERIAL); }
ZQR_HANDLE Clusters(ZQR_HANDLE s) { return Get(ObjectOf(s), 0, ZQM_MATERIALCLUSTER); }
ZQR_HANDLE Motion(ZQR_HANDLE s, int sibling) { return Get(Sibling(s, sibling), 0, ZQM_MOTION); }
ZQR_HANDLE Trs(ZQR_HANDLE s) { return Get(Motion(s, 0), 0, ZQM_TRSMOTION); }
ZQR_HANDLE ModelMotionOf(ZQR_HANDLE s) { return Get(Motion(s, 0), 0, ZQM_ITEM); }
// Returns the key list of one axis of a member that holds several handles. The buffer has room for
// four, as the light colour needs, so axis must lie between 0 and 3, or between 0 and 2 for
// vectors. The result may be a null handle, which the tests use to prove that an axis has no keys.
ZQR_HANDLE Axis(ZQR_HANDLE h, uint32_t member, int axis) {
    ZQR_HANDLE lists[4] = {};
    EXPECT_EQ(zqGetHandleX(&h, 0, member, lists), 0);
    return lists[axis];
}

// An upgraded material id has the node number in the upper 16 bits and the 0.90 id in the lower
// ones, here 131073. Cluster ids are formed the same way.
const int32_t kNode2Material1 = (2 << 16) | 1;

// The table of expectations, made on first use and then shared by the tests. It holds no handles,
// so it works for a scene converted in memory and for one loaded from a file alike. A row added
// here is checked on both paths. Indexes other than 0 are often chosen because the builders fill
// only that element.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        // scene
        {"scene developer", [](ZQR_HANDLE s) { return s; }, 0, ZQM_DEVELOPERNAME, std::string("dev")},
        {"scene tool", [](ZQR_HANDLE s) { return s; }, 0, ZQM_TOOLNAME, std::string("tool")},
        {"scene tool version", [](ZQR_HANDLE s) { return s; }, 0, ZQM_TOOLVERSION, std::string("1.2")},
        {"scene name", [](ZQR_HANDLE s) { return s; }, 0, ZQM_NAME, std::string("scene")},
        {"scene start", [](ZQR_HANDLE s) { return s; }, 0, ZQM_STARTFRAME, Floats{1}},
        {"scene end", [](ZQR_HANDLE s) { return s; }, 0, ZQM_ENDFRAME, Floats{90}},
        {"scene rate", [](ZQR_HANDLE s) { return s; }, 0, ZQM_FRAMERATE, Floats{30}},
        {"scene coordinates", [](ZQR_HANDLE s) { return s; }, 0, ZQM_COORDINATESTYPE, 1},
        {"scene base", [](ZQR_HANDLE s) { return s; }, 0, ZQM_COORDINATESBASE, Floats{1, 2, 3}},
        {"camera change frame", [](ZQR_HANDLE s) { return Get(s, 0, ZQM_CAMERACHANGE); }, 1, ZQM_FRAME, Floats{12}},
        {"camera change object", [](ZQR_HANDLE s) { return Get(s, 0, ZQM_CAMERACHANGE); }, 1, ZQM_OBJECT, 3},
        {"camera change item", [](ZQR_HANDLE s) { return Get(s, 0, ZQM_CAMERACHANGE); }, 1, ZQM_ITEM, 7},
        // objects and pictures
        {"object id", ObjectOf, 0, ZQM_ID, 5},
        {"object name", ObjectOf, 0, ZQM_NAME, std::string("obj")},
        {"object scale inherit", ObjectOf, 0, ZQM_SCALEINHERITTYPE, 1},
        {"next object", [](ZQR_HANDLE s) { return Get(ObjectOf(s), 0, ZQM_NEXT); }, 0, ZQM_ID, 6},
        {"picture id", [](ZQR_HANDLE s) { return Get(ObjectOf(s), 0, ZQM_PICTURE); }, 0, ZQM_ID, 2},
        {"picture file", [](ZQR_HANDLE s) { return Get(ObjectOf(s), 0, ZQM_PICTURE); }, 0, ZQM_FILENAME,
         std::string("a.tga")},
        {"picture width", [](ZQR_HANDLE s) { return Get(ObjectOf(s), 0, ZQM_PICTURE); }, 0, ZQM_WIDTH, 64},
        {"picture height", [](ZQR_HANDLE s) { return Get(ObjectOf(s), 0, ZQM_PICTURE); }, 0, ZQM_HEIGHT, 32},
        {"picture depth", [](ZQR_HANDLE s) { return Get(ObjectOf(s), 0, ZQM_PICTURE); }, 0, ZQM_DEPTH, 24},
        {"picture alpha", [](ZQR_HANDLE s) { return Get(ObjectOf(s), 0, ZQM_PICTURE); }, 0, ZQM_ALPHATYPE, 1},
        // nodes
        {"node id", RootOf, 0, ZQM_ID, 1},
        {"node name", RootOf, 0, ZQM_NAME, std::string("root")},
        {"node rotation order", RootOf, 0, ZQM_ROTATIONTYPE, 2},
        {"node translation", RootOf, 0, ZQM_TRANSLATION, Floats{1, 2, 3}},
        {"node rotation", RootOf, 0, ZQM_ROTATION, Floats{4, 5, 6}},
        {"node scale", RootOf, 0, ZQM_SCALE, Floats{7, 8, 9}},
        {"node init translation", RootOf, 0, ZQM_INITTRANSLATION, Floats{-1, -2, -3}},
        {"node init rotation", RootOf, 0, ZQM_INITROTATION, Floats{-4, -5, -6}},
        {"node init scale", RootOf, 0, ZQM_INITSCALE, Floats{-7, -8, -9}},
        {"node quaternion in order", RootOf, 0, ZQM_QUATERNION, Floats{0.1f, 0.2f, 0.3f, 0.4f}},
        {"node init quaternion", RootOf, 0, ZQM_INITQUATERNION, Floats{0.5f, 0.6f, 0.7f, 0.8f}},
        {"node envelope reference", RootOf, 0, ZQM_ENVREFNODE, 3},
        {"node inherit tx", RootOf, 0, ZQM_PARENTINHERITTX, 1},
        {"node inherit ty", RootOf, 0, ZQM_PARENTINHERITTY, 0},
        {"node inherit rz", RootOf, 0, ZQM_PARENTINHERITRZ, 0},
        {"node inherit sz", RootOf, 0, ZQM_PARENTINHERITSZ, 0},
        {"node inherit sx", RootOf, 0, ZQM_PARENTINHERITSX, 1},
        {"node rotation pivot", RootOf, 0, ZQM_ROTATIONPIVOT, Floats{1, 0, 0}},
        {"node scale pivot", RootOf, 0, ZQM_SCALEPIVOT, Floats{0, 1, 0}},
        {"node pivot position", RootOf, 0, ZQM_PIVOTPOSITION, Floats{0, 0, 1}},
        {"node pivot rotation", RootOf, 0, ZQM_PIVOTROTATION, Floats{1, 1, 0}},
        {"node rotation reset", RootOf, 0, ZQM_ROTATIONRESET, 1},
        {"child id", ChildOf, 0, ZQM_ID, 2},
        {"sibling order", [](ZQR_HANDLE s) { return Sibling(s, 7); }, 0, ZQM_ID, 13},
        // model and geometry
        {"model id", ModelOf, 0, ZQM_ID, 11},
        {"polygon id", [](ZQR_HANDLE s) { return Get(ModelOf(s), 0, ZQM_POLYGON); }, 0, ZQM_ID, 21},
        {"polygon type", [](ZQR_HANDLE s) { return Get(ModelOf(s), 0, ZQM_POLYGON); }, 0, ZQM_TYPE, 1},
        {"polygon cluster qualified", [](ZQR_HANDLE s) { return Get(ModelOf(s), 0, ZQM_POLYGON); }, 0,
         ZQM_MATERIALCLUSTER, (1 << 16) | 1},
        {"corner vertex", [](ZQR_HANDLE s) { return Get(Get(ModelOf(s), 0, ZQM_POLYGON), 0, ZQM_POLYVTX); }, 2,
         ZQM_VERTEX, 0},
        {"corner normal", [](ZQR_HANDLE s) { return Get(Get(ModelOf(s), 0, ZQM_POLYGON), 0, ZQM_POLYVTX); }, 2,
         ZQM_NORMAL, 2},
        {"corner diffuse", [](ZQR_HANDLE s) { return Get(Get(ModelOf(s), 0, ZQM_POLYGON), 0, ZQM_POLYVTX); }, 1,
         ZQM_DIFFUSE, 11},
        {"corner specular", [](ZQR_HANDLE s) { return Get(Get(ModelOf(s), 0, ZQM_POLYGON), 0, ZQM_POLYVTX); }, 1,
         ZQM_SPECULAR, 21},
        {"corner uv layer",
         [](ZQR_HANDLE s) { return Get(Get(Get(ModelOf(s), 0, ZQM_POLYGON), 0, ZQM_POLYVTX), 1, ZQM_UVLAYER); }, 0,
         ZQM_UV, 7},
        {"vertex id", [](ZQR_HANDLE s) { return Get(ModelOf(s), 0, ZQM_VERTEX); }, 2, ZQM_ID, 32},
        {"vertex position", [](ZQR_HANDLE s) { return Get(ModelOf(s), 0, ZQM_VERTEX); }, 2, ZQM_POSITION,
         Floats{2, 2.5f, -1}},
        {"weight node", [](ZQR_HANDLE s) { return Get(Get(ModelOf(s), 0, ZQM_VERTEX), 2, ZQM_ENVWEIGHT); }, 1,
         ZQM_NODE, 2},
        {"weight", [](ZQR_HANDLE s) { return Get(Get(ModelOf(s), 0, ZQM_VERTEX), 2, ZQM_ENVWEIGHT); }, 1, ZQM_WEIGHT,
         Floats{0.25f}},
        {"normal", [](ZQR_HANDLE s) { return Get(ModelOf(s), 0, ZQM_NORMAL); }, 0, ZQM_VALUE, Floats{0, 0, 1}},
        {"normal id", [](ZQR_HANDLE s) { return Get(ModelOf(s), 0, ZQM_NORMAL); }, 0, ZQM_ID, 50},
        {"polygon normal", [](ZQR_HANDLE s) { return Get(ModelOf(s), 0, ZQM_POLYNORMAL); }, 0, ZQM_VALUE,
         Floats{0, 1, 0}},
        {"diffuse colour turned", [](ZQR_HANDLE s) { return Get(ModelOf(s), 0, ZQM_DIFFUSE); }, 0, ZQM_VALUE,
         Floats{0.2f, 0.3f, 0.4f, 0.1f}},
        {"specular colour turned", [](ZQR_HANDLE s) { return Get(ModelOf(s), 0, ZQM_SPECULAR); }, 0, ZQM_VALUE,
         Floats{0.6f, 0.7f, 0.8f, 0.5f}},
        {"uv", [](ZQR_HANDLE s) { return Get(ModelOf(s), 0, ZQM_UV); }, 0, ZQM_VALUE, Floats{0.25f, 0.75f}},
        // materials: two models of one object, both with 0.90 material 1
        {"first material id", Materials, 0, ZQM_ID, (1 << 16) | 1},
        {"second material id", Materials, 1, ZQM_ID, kNode2Material1},
        {"cluster id", Clusters, 1, ZQM_ID, kNode2Material1},
        {"cluster material", Clusters, 1, ZQM_MATERIAL, kNode2Material1},
        {"cluster vertex colour", Clusters, 0, ZQM_VERTEXCOLOR, 2},
        {"material name", Materials, 0, ZQM_NAME, std::string("mat")},
        {"material shading", Materials, 0, ZQM_SHADINGTYPE, 3},
        {"material diffuse", Materials, 0, ZQM_DIFFUSE, Floats{0.1f, 0.2f, 0.3f}},
        {"material ambient", Materials, 0, ZQM_AMBIENT, Floats{0.4f, 0.5f, 0.6f}},
        {"material specular", Materials, 0, ZQM_SPECULAR, Floats{0.7f, 0.8f, 0.9f}},
        {"material specular level", Materials, 0, ZQM_SPECULARLEVEL, Floats{2.5f}},
        {"material glossiness", Materials, 0, ZQM_SPECULARGLOSSINESS, Floats{3.5f}},
        {"material transparency", Materials, 0, ZQM_TRANSPARENCY, Floats{0.25f}},
        {"material reflection", Materials, 0, ZQM_REFLECTION, Floats{0.125f}},
        {"material refraction", Materials, 0, ZQM_REFRACTION, Floats{1.5f}},
        {"material flat", Materials, 0, ZQM_FLAT, 1},
        {"material double side", Materials, 0, ZQM_DOUBLESIDE, 1},
        {"material wire", Materials, 0, ZQM_WIRE, 0},
        {"material ignore light", Materials, 0, ZQM_IGNORELIGHT, 1},
        {"texture id", [](ZQR_HANDLE s) { return Get(Materials(s), 0, ZQM_TEXTURE); }, 0, ZQM_ID, 41},
        {"texture name", [](ZQR_HANDLE s) { return Get(Materials(s), 0, ZQM_TEXTURE); }, 0, ZQM_NAME,
         std::string("tex")},
        {"texture type", [](ZQR_HANDLE s) { return Get(Materials(s), 0, ZQM_TEXTURE); }, 0, ZQM_TYPE, 2},
        {"texture picture", [](ZQR_HANDLE s) { return Get(Materials(s), 0, ZQM_TEXTURE); }, 0, ZQM_PICTURE, 2},
        {"texture picture type", [](ZQR_HANDLE s) { return Get(Materials(s), 0, ZQM_TEXTURE); }, 0,
         ZQM_PICTURETYPE, 3},
        {"texture uv", [](ZQR_HANDLE s) { return Get(Materials(s), 0, ZQM_TEXTURE); }, 0, ZQM_UV, 1},
        {"texture mapping", [](ZQR_HANDLE s) { return Get(Materials(s), 0, ZQM_TEXTURE); }, 0, ZQM_MAPPINGMETHOD, 4},
        {"texture uv direction", [](ZQR_HANDLE s) { return Get(Materials(s), 0, ZQM_TEXTURE); }, 0,
         ZQM_UVDIRECTION, 1},
        {"texture clamp", [](ZQR_HANDLE s) { return Get(Materials(s), 0, ZQM_TEXTURE); }, 0, ZQM_CLAMPTYPE, 2},
        {"texture u offset", [](ZQR_HANDLE s) { return Get(Materials(s), 0, ZQM_TEXTURE); }, 0, ZQM_UOFFSET,
         Floats{0.5f}},
        {"texture v offset", [](ZQR_HANDLE s) { return Get(Materials(s), 0, ZQM_TEXTURE); }, 0, ZQM_VOFFSET,
         Floats{0.75f}},
        {"texture u repeat", [](ZQR_HANDLE s) { return Get(Materials(s), 0, ZQM_TEXTURE); }, 0, ZQM_UREPEAT,
         Floats{2}},
        {"texture v repeat", [](ZQR_HANDLE s) { return Get(Materials(s), 0, ZQM_TEXTURE); }, 0, ZQM_VREPEAT,
         Floats{3}},
        {"texture u scale", [](ZQR_HANDLE s) { return Get(Materials(s), 0, ZQM_TEXTURE); }, 0, ZQM_USCALE, Floats{4}},
        {"texture v scale", [](ZQR_HANDLE s) { return Get(Materials(s), 0, ZQM_TEXTURE); }, 0, ZQM_VSCALE, Floats{5}},
        {"texture crop", [](ZQR_HANDLE s) { return Get(Materials(s), 0, ZQM_TEXTURE); }, 0, ZQM_VMAXCROP,
         Floats{0.9f}},
        {"texture u min crop", [](ZQR_HANDLE s) { return Get(Materials(s), 0, ZQM_TEXTURE); }, 0, ZQM_UMINCROP,
         Floats{0.1f}},
        {"texture blend", [](ZQR_HANDLE s) { return Get(Materials(s), 0, ZQM_TEXTURE); }, 0, ZQM_BLEND,
         Floats{0.6f}},
        {"texture u alternate", [](ZQR_HANDLE s) { return Get(Materials(s), 0, ZQM_TEXTURE); }, 0, ZQM_UALTERNATE,
         1},
        {"texture v alternate", [](ZQR_HANDLE s) { return Get(Materials(s), 0, ZQM_TEXTURE); }, 0, ZQM_VALTERNATE,
         0},
        // node items
        {"light id", [](ZQR_HANDLE s) { return Get(Sibling(s, 1), 0, ZQM_ITEM); }, 0, ZQM_ID, 60},
        {"light type", [](ZQR_HANDLE s) { return Get(Sibling(s, 1), 0, ZQM_ITEM); }, 0, ZQM_TYPE, 3},
        {"light colour turned", [](ZQR_HANDLE s) { return Get(Sibling(s, 1), 0, ZQM_ITEM); }, 0, ZQM_COLOR,
         Floats{0.2f, 0.3f, 0.4f, 0.1f}},
        {"light vector", [](ZQR_HANDLE s) { return Get(Sibling(s, 1), 0, ZQM_ITEM); }, 0, ZQM_VECTOR,
         Floats{0, -1, 0}},
        {"light target", [](ZQR_HANDLE s) { return Get(Sibling(s, 1), 0, ZQM_ITEM); }, 0, ZQM_TARGET,
         Floats{5, 6, 7}},
        {"light outer angle", [](ZQR_HANDLE s) { return Get(Sibling(s, 1), 0, ZQM_ITEM); }, 0, ZQM_OUTERANGLE,
         Floats{1}},
        {"light inner angle", [](ZQR_HANDLE s) { return Get(Sibling(s, 1), 0, ZQM_ITEM); }, 0, ZQM_INNERANGLE,
         Floats{2}},
        {"light inner range", [](ZQR_HANDLE s) { return Get(Sibling(s, 1), 0, ZQM_ITEM); }, 0, ZQM_INNERRANGE,
         Floats{4}},
        {"light far range end", [](ZQR_HANDLE s) { return Get(Sibling(s, 1), 0, ZQM_ITEM); }, 0, ZQM_FARRANGE_END,
         Floats{8}},
        {"light intensity", [](ZQR_HANDLE s) { return Get(Sibling(s, 1), 0, ZQM_ITEM); }, 0, ZQM_INTENSITY,
         Floats{2}},
        {"camera id", [](ZQR_HANDLE s) { return Get(Sibling(s, 2), 0, ZQM_ITEM); }, 0, ZQM_ID, 70},
        {"camera type", [](ZQR_HANDLE s) { return Get(Sibling(s, 2), 0, ZQM_ITEM); }, 0, ZQM_TYPE, 1},
        {"camera target", [](ZQR_HANDLE s) { return Get(Sibling(s, 2), 0, ZQM_ITEM); }, 0, ZQM_TARGET,
         Floats{1, 2, 3}},
        {"camera up target", [](ZQR_HANDLE s) { return Get(Sibling(s, 2), 0, ZQM_ITEM); }, 0, ZQM_UPTARGET,
         Floats{0, 1, 0}},
        {"camera roll", [](ZQR_HANDLE s) { return Get(Sibling(s, 2), 0, ZQM_ITEM); }, 0, ZQM_ROLL, Floats{0.5f}},
        {"camera angle", [](ZQR_HANDLE s) { return Get(Sibling(s, 2), 0, ZQM_ITEM); }, 0, ZQM_ANGLE, Floats{45}},
        {"camera far", [](ZQR_HANDLE s) { return Get(Sibling(s, 2), 0, ZQM_ITEM); }, 0, ZQM_FARZ, Floats{1000}},
        {"camera aspect", [](ZQR_HANDLE s) { return Get(Sibling(s, 2), 0, ZQM_ITEM); }, 0, ZQM_IMAGEASPECT,
         Floats{1.5f}},
        {"chain root id", [](ZQR_HANDLE s) { return Get(Sibling(s, 4), 0, ZQM_ITEM); }, 0, ZQM_ID, 80},
        {"chain root ik", [](ZQR_HANDLE s) { return Get(Sibling(s, 4), 0, ZQM_ITEM); }, 0, ZQM_IK, 1},
        {"chain node", [](ZQR_HANDLE s) { return Get(Get(Sibling(s, 4), 0, ZQM_ITEM), 0, ZQM_SICHAIN); }, 1,
         ZQM_NODE, 10},
        {"instance id", [](ZQR_HANDLE s) { return Get(Sibling(s, 5), 0, ZQM_ITEM); }, 0, ZQM_ID, 90},
        {"instance source", [](ZQR_HANDLE s) { return Get(Sibling(s, 5), 0, ZQM_ITEM); }, 0, ZQM_SOURCENODENAME,
         std::string("source")},
        {"bone id", [](ZQR_HANDLE s) { return Get(Sibling(s, 6), 0, ZQM_ITEM); }, 0, ZQM_ID, 100},
        {"ik bone length", [](ZQR_HANDLE s) { return Get(Sibling(s, 7), 0, ZQM_ITEM); }, 0, ZQM_LENGTH,
         Floats{2.5f}},
        {"ik bone prefer angle", [](ZQR_HANDLE s) { return Get(Sibling(s, 7), 0, ZQM_ITEM); }, 0, ZQM_PREFERANGLE,
         Floats{1, 2, 3}},
        {"effector id", [](ZQR_HANDLE s) { return Get(Sibling(s, 8), 0, ZQM_ITEM); }, 0, ZQM_ID, 140},
        // motions and keys
        {"motion rotation order", [](ZQR_HANDLE s) { return Motion(s, 0); }, 0, ZQM_ROTATIONTYPE, 5},
        {"translation y keys", [](ZQR_HANDLE s) { return Axis(Trs(s), ZQM_TRANSLATION, 1); }, 1, ZQM_KEY, Floats{2}},
        {"translation y frame", [](ZQR_HANDLE s) { return Axis(Trs(s), ZQM_TRANSLATION, 1); }, 1, ZQM_FRAME,
         Floats{10}},
        {"scale z keys", [](ZQR_HANDLE s) { return Axis(Trs(s), ZQM_SCALE, 2); }, 2, ZQM_KEY, Floats{5}},
        {"quaternion keys in order", [](ZQR_HANDLE s) { return Get(Trs(s), 0, ZQM_QUATERNION); }, 0, ZQM_KEY,
         Floats{0.1f, 0.2f, 0.3f, 0.9f}},
        {"typical key value", [](ZQR_HANDLE s) { return Get(Motion(s, 0), 0, ZQM_NODEUSER_FLOAT); }, 0, ZQM_KEY,
         Floats{7}},
        {"typical key interpolation", [](ZQR_HANDLE s) { return Get(Motion(s, 0), 0, ZQM_NODEUSER_FLOAT); }, 0,
         ZQM_TYPE, 0x802},
        {"typical key in", [](ZQR_HANDLE s) { return Get(Motion(s, 0), 0, ZQM_NODEUSER_FLOAT); }, 0, ZQM_INPARAM,
         Floats{1, 2, 3}},
        {"typical key out", [](ZQR_HANDLE s) { return Get(Motion(s, 0), 0, ZQM_NODEUSER_FLOAT); }, 0, ZQM_OUTPARAM,
         Floats{4, 5, 6}},
        {"typical uid key value", [](ZQR_HANDLE s) { return Get(Motion(s, 0), 0, ZQM_NODEUSER_UID); }, 0, ZQM_ID,
         int32_t(0xFFFFFFF0u)},
        {"typical uid key interpolation", [](ZQR_HANDLE s) { return Get(Motion(s, 0), 0, ZQM_NODEUSER_UID); }, 0,
         ZQM_TYPE, 0x201},
        {"display keys", [](ZQR_HANDLE s) { return Get(Motion(s, 0), 0, ZQM_DISPLAY); }, 0, ZQM_FRAME, Floats{8}},
        {"shape key frame", [](ZQR_HANDLE s) { return Get(ModelMotionOf(s), 0, ZQM_SHAPEKEY); }, 0, ZQM_FRAME,
         Floats{6}},
        {"shape key colour flag", [](ZQR_HANDLE s) { return Get(ModelMotionOf(s), 0, ZQM_SHAPEKEY); }, 0,
         ZQM_USEVTXCOLOR, 0},
        {"shape key position flag", [](ZQR_HANDLE s) { return Get(ModelMotionOf(s), 0, ZQM_SHAPEKEY); }, 0,
         ZQM_USEPOSITION, 1},
        {"shape key vertex",
         [](ZQR_HANDLE s) { return Get(Get(ModelMotionOf(s), 0, ZQM_SHAPEKEY), 0, ZQM_VERTEX); }, 0, ZQM_VALUE,
         Floats{1, 2, 3}},
        {"morph target name", [](ZQR_HANDLE s) { return Get(ModelMotionOf(s), 0, ZQM_MORPHTARGET); }, 0, ZQM_NAME,
         std::string("smile")},
        {"morph target uv flag", [](ZQR_HANDLE s) { return Get(ModelMotionOf(s), 0, ZQM_MORPHTARGET); }, 0,
         ZQM_USEUV, 0},
        {"morph target diffuse turned",
         [](ZQR_HANDLE s) { return Get(Get(ModelMotionOf(s), 0, ZQM_MORPHTARGET), 0, ZQM_DIFFUSE); }, 0, ZQM_VALUE,
         Floats{0.2f, 0.3f, 0.4f, 0.1f}},
        {"morph target weight",
         [](ZQR_HANDLE s) { return Get(Get(ModelMotionOf(s), 0, ZQM_MORPHTARGET), 0, ZQM_WEIGHT); }, 1, ZQM_KEY,
         Floats{1}},
        {"material animation transparency",
         [](ZQR_HANDLE s) { return Get(Get(Materials(s), 1, ZQM_MATANI), 0, ZQM_TRANSPARENCY); }, 0, ZQM_KEY,
         Floats{0.5f}},
        {"material animation diffuse green",
         [](ZQR_HANDLE s) { return Axis(Get(Materials(s), 1, ZQM_MATANI), ZQM_DIFFUSE, 1); }, 0, ZQM_KEY,
         Floats{0.25f}},
        {"picture change",
         [](ZQR_HANDLE s) {
             // Four steps lead to the picture changes: the second material, its texture, the
             // texture's animation, the list. In the 0.90 data the animation sits in the motion
             // and names material and texture by number, whereas here it hangs on the texture
             // itself.
             return Get(Get(Get(Materials(s), 1, ZQM_TEXTURE), 0, ZQM_TEXANI), 0, ZQM_PICTURECHANGE);
         },
         1, ZQM_ID, 2},
        {"texture animation u offset",
         [](ZQR_HANDLE s) { return Get(Get(Get(Materials(s), 1, ZQM_TEXTURE), 0, ZQM_TEXANI), 0, ZQM_UOFFSET); }, 0,
         ZQM_KEY, Floats{0.5f}},
        {"camera roll keys", [](ZQR_HANDLE s) { return Get(Get(Motion(s, 2), 0, ZQM_ITEM), 0, ZQM_ROLL); }, 1,
         ZQM_KEY, Floats{1}},
        {"camera target z keys", [](ZQR_HANDLE s) { return Axis(Get(Motion(s, 2), 0, ZQM_ITEM), ZQM_TARGET, 2); }, 0,
         ZQM_KEY, Floats{9}},
        {"light intensity keys", [](ZQR_HANDLE s) { return Get(Get(Motion(s, 1), 0, ZQM_ITEM), 0, ZQM_INTENSITY); },
         1, ZQM_KEY, Floats{3}},
        // the keys of 0.90 members 0x3000D-0x3000F
        {"light range keys",
         [](ZQR_HANDLE s) { return Get(Get(Motion(s, 1), 0, ZQM_ITEM), 0, ZQM_OUTERRANGE); }, 0, ZQM_KEY, Floats{9}},
        // of 0x3000A-0x3000C, the first value of a file's cone angle lines
        {"light angle keys",
         [](ZQR_HANDLE s) { return Get(Get(Motion(s, 1), 0, ZQM_ITEM), 0, ZQM_INNERANGLE); }, 0, ZQM_KEY, Floats{7}},
        {"light near range end keys",
         [](ZQR_HANDLE s) { return Get(Get(Motion(s, 1), 0, ZQM_ITEM), 0, ZQM_NEARRANGE_END); }, 0, ZQM_KEY,
         Floats{6}},
    };
    return cases;
}

// Runs the whole table against one scene. A wrong value is recorded and the loop goes on, so a
// single run reports each mismatch it reaches.
void ExpectEachCase(ZQR_HANDLE scene) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        ZQR_HANDLE item = c.item(scene);
        // An assertion here leaves the function, so a row whose item is missing ends the loop and
        // the rows after it are not checked. The caller still continues.
        ASSERT_FALSE(zqIsNullHandle(&item));
        if (const int32_t* v = std::get_if<int32_t>(&c.value)) {
            EXPECT_EQ(GetInt(item, c.index, c.member), *v);
        } else if (const Floats* f = std::get_if<Floats>(&c.value)) {
            // The vectors are compared exactly, both in length and in value. There is no
            // tolerance, so a number such as 0.1f must survive the text file unchanged as well.
            EXPECT_EQ(GetFloats(item, c.index, c.member), *f);
        } else {
            EXPECT_EQ(GetText(item, c.index, c.member), std::get<std::string>(c.value));
        }
    }
}

// Light colour keys turn like the colour: 0.90 a, b, c, d (1, 2, 3, 4 keys)
// arrive as b, c, d, a.
void ExpectColourKeysTurned(ZQR_HANDLE scene) {
    ZQR_HANDLE lightMotion = Get(Motion(scene, 1), 0, ZQM_ITEM);
    // Checked before the colour lists are read, since Axis() is only meaningful on a light motion.
    // The 0.90 item had type 0x30000, so the number itself shows that the item was converted.
    ASSERT_EQ(zqGetHandleType(&lightMotion), 0x26000);
    // New component c comes from old component (c + 1) % 4. Component 0 has the two keys of old b,
    // and component 3 has the single key of old a.
    const int32_t expected[4] = {2, 3, 4, 1};
    for (int c = 0; c < 4; ++c) {
        ZQR_HANDLE keys = Axis(lightMotion, ZQM_COLOR, c);
        EXPECT_EQ(Count(keys), expected[c]) << c;
        // LightMotion() gives the keys of a list a value equal to their number, so the expected
        // length serves as the expected value too.
        EXPECT_EQ(GetFloats(keys, 0, ZQM_KEY), Floats{float(expected[c])}) << c;
    }
}

// The direct path: the scene goes from the builder to the upgrade without a file, so a failure
// here points at the mapping and not at writing or reading.
TEST_F(Mapping, EachMappedMemberArrives) {
    H90 old = Scene();
    ExpectEachCase(Convert(old));
}

TEST_F(Mapping, LightColourKeysTurnLikeTheColour) {
    H90 old = Scene();
    ExpectColourKeysTurned(Convert(old));
}

// Through the 0.90 writer and reader, as text, text with CR LF line ends and
// binary, the scene arrives as it does from memory, its motions with their
// item motion kinds.
TEST_F(Mapping, EachMappedMemberArrivesThroughFiles) {
    H90 old = Scene();
    const std::string text = TempPath("mapping.zqa"), crlf = TempPath("mapping_crlf.zqa"),
                      binary = TempPath("mapping.zqb");
    // Write reports success with 0, while the upgrade calls below report it with 1. The last
    // argument selects the format, 0 for the text file and 0x80000000 for the binary one.
    ASSERT_EQ(b_.Write(old, text, 0), 0);
    ASSERT_EQ(b_.Write(old, binary, 0x80000000u), 0);
    // Made from the text file just written, so that write has to come first. The two files differ
    // only in their line ends, and a failure in this one alone must come from how line ends are
    // read.
    WriteWholeFile(crlf, Crlf(ReadWholeFile(text)));
    for (const std::string& path : {text, crlf, binary}) {
        SCOPED_TRACE(path);
        // The library is loaded in each pass and not once before the loop, because the end of a
        // pass shuts the system down.
        ASSERT_EQ(zqUpgradeLoadLibrary(KX_ZQR090_LIBRARY), 1);
        ZQR_HANDLE scene{};
        uint32_t attribute = 0;
        int32_t detail = -1;
        ASSERT_EQ(zqUpgradeZqr090(&scene, path.c_str(), nullptr, &attribute, &detail), 1);
        ExpectEachCase(scene);
        ExpectColourKeysTurned(scene);
        // The position in the array is also the sibling number: node 2 has the model motion, then
        // come the light and the camera. Reordering either side without the other breaks the
        // check.
        const int32_t kinds[3] = {0x21000, 0x26000, 0x25000};  // model, light, camera
        for (int n = 0; n < 3; ++n) {
            ZQR_HANDLE item = Get(Motion(scene, n), 0, ZQM_ITEM);
            EXPECT_EQ(zqGetHandleType(&item), kinds[n]) << n;
        }
        // Shutting down and starting again gives each file a fresh system, so a pass cannot
        // succeed on what an earlier one left behind. The handles in scene must not be used after
        // this point.
        zqSysExitSystem();
        zqSysInitSystem();
    }
}

// The user ID channel also takes plain UID keys; their values are unsigned.
TEST_F(Mapping, UidKeys) {
    // The smallest scene that can carry a motion: one object, one node and one key, with no names
    // or numbers set. It is separate from Scene() because the channel there already holds the
    // other kind of key, 0x107000, and has room for one list.
    H90 old = b_.Make(0x1000);
    H90 object = b_.Make(0x2000);
    H90 node = b_.Make(0x3000);
    H90 motion = b_.Make(0x20000);
    H90 keys = b_.Make(0x106000);
    b_.Float(keys, 0, 0x106001, 8);
    // 3000000000 does not fit a signed 32-bit integer, whose limit is 2147483647, but does fit an
    // unsigned one. The check below therefore uses GetUint.
    b_.Uint(keys, 0, 0x106002, 3000000000u);
    b_.Link(motion, 0, 0x20016, keys);
    b_.Int(motion, 0, 0x20014, 0x106000);
    b_.Int(motion, 0, 0x20015, 1);
    b_.Link(node, 0, 0x3017, motion);
    b_.Link(object, 0, 0x200B, node);
    b_.Link(old, 0, 0x1007, object);
    ZQR_HANDLE scene = Convert(old);
    ZQR_HANDLE uid = Get(Get(RootOf(scene), 0, ZQM_MOTION), 0, ZQM_NODEUSER_UID);
    // The two generations number their types separately. 0x105000 is the type of the upgraded user
    // ID keys here, while in the 0.90 data of ModelMotion() the same number marks user keys with a
    // float value.
    EXPECT_EQ(zqGetHandleType(&uid), 0x105000);
    EXPECT_EQ(GetUint(uid, 0, ZQM_ID), 3000000000u);
    EXPECT_EQ(GetFloats(uid, 0, ZQM_FRAME), Floats{8});
}

TEST_F(Mapping, WhatTheUpgradeDoesNotMake) {
    // Uses the full scene, so each absence is checked next to data that does arrive. The same
    // motion that must lack x and z translation keys has y keys, for instance.
    H90 old = Scene();
    ZQR_HANDLE scene = Convert(old);
    // A rotation order alone makes no Motion.
    EXPECT_FALSE(Has(RootOf(scene), 0, ZQM_MOTION));
    // Item type Model without a model.
    EXPECT_FALSE(Has(Sibling(scene, 3), 0, ZQM_ITEM));
    // Axes without keys stay empty.
    for (int axis : {0, 2}) {
        ZQR_HANDLE none = Axis(Trs(scene), ZQM_TRANSLATION, axis);
        EXPECT_TRUE(zqIsNullHandle(&none)) << axis;
    }
    // The motion has a rotation order and a quaternion key but no keys for single rotation axes.
    // Neither of the two may give rise to axis keys.
    for (int axis : {0, 1, 2}) {
        ZQR_HANDLE none = Axis(Trs(scene), ZQM_ROTATION, axis);
        EXPECT_TRUE(zqIsNullHandle(&none)) << axis;
    }
    // The animation of material 9, which the model lacks, is dropped; the
    // first material (of the root's model) has no animation either.
    EXPECT_FALSE(Has(Materials(scene), 0, ZQM_MATANI));
    // One material for each of the two models. The animation for material 9 must not only be
    // dropped but also leave no extra material behind.
    EXPECT_EQ(Count(Materials(scene)), 2);
    // Texture animation 99 names no texture of the material.
    EXPECT_EQ(Count(Get(Materials(scene), 1, ZQM_TEXTURE)), 1);
}

}  // namespace
}  // namespace upgrade_test
