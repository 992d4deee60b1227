/*
 * Turns an OBJ file into a scene in two passes. The first reads the whole file into flat number
 * arrays, groups of faces and a list of material names; the second creates the library items,
 * whose handles need their element counts up front. Faces keep file-wide indices until the second
 * pass, where each group maps the ones it uses to the ids of its own vertices, normals and UVs.
 * The first refused creation or link ends the build with a message in why.
 */
#include "obj_scene.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace kxbench {
namespace {

// 0-based indices into the file-wide arrays, with -1 for a part that is absent or invalid. A
// corner without a valid v is not stored in a face, so later code checks only t and n.
struct Corner {
    int v = -1, t = -1, n = -1;
};
// Stored faces have at least three corners; material indexes the list of material names, and so
// clusterIds as well.
struct Face {
    std::vector<Corner> corners;
    int material = 0;
};
struct Group {
    std::string name;
    std::vector<Face> faces;
};

// An OBJ index (1-based, negative from the end) as a 0-based one; -1 when absent or out of range.
int Index(const std::string& text, size_t count) {
    // An empty piece is normal input: in "7//3" the UV between the slashes is missing.
    if (text.empty()) return -1;
    const long i = std::strtol(text.c_str(), nullptr, 10);
    // With a count of 8, "1" gives 0, "-1" gives 7, and "0" gives -1, as does text that is no
    // number. The count covers the entries read so far, so a reference to a later entry also gives
    // -1.
    const long k = i < 0 ? static_cast<long>(count) + i : i - 1;
    return k >= 0 && k < static_cast<long>(count) ? static_cast<int>(k) : -1;
}

// Passes success through and writes the message only on refusal, so in the || and && chains below
// the text names the step that failed. why may be null.
bool Ok(int rc, std::string* why, const char* what) {
    if (rc != ZQR_SUCCESS && why) *why = std::string("the scene library refused ") + what;
    return rc == ZQR_SUCCESS;
}

}  // namespace

bool BuildObjScene(const std::string& path, ZQR_HANDLE* scene, std::string* why) {
    // Comes before the file is opened, so that the early returns leave a cleared handle and not
    // whatever the caller had there.
    zqInitHandle(scene, 0);
    std::ifstream in(path);
    if (!in) {
        if (why) *why = "cannot open " + path;
        return false;
    }
    std::vector<float> v, t, n;  // 3, 2, 3 per entry
    // There is a group from the start, so groups.back() is valid and faces ahead of the first "g"
    // or "o" have a place to go.
    std::vector<Group> groups(1, Group{"default", {}});
    std::vector<std::string> materials(1, "default");
    std::map<std::string, int> materialIndex{{"default", 0}};
    int material = 0;
    std::string line;
    while (std::getline(in, line)) {
        // Files with CRLF line ends leave a carriage return behind, which would otherwise become
        // part of group and material names.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream s(line);
        std::string key;
        s >> key;
        if (key == "v" || key == "vn") {
            // Three floats are appended even when the line has fewer, with zeros for the rest.
            // This keeps size() / 3 equal to the number of entries, which Index depends on.
            float x = 0, y = 0, z = 0;
            s >> x >> y >> z;
            auto& out = key == "v" ? v : n;
            out.insert(out.end(), {x, y, z});
        } else if (key == "vt") {
            float x = 0, y = 0;
            s >> x >> y;
            t.insert(t.end(), {x, y});
        } else if (key == "g" || key == "o") {
            std::string name;
            // Takes the rest of the line, so names with spaces stay whole.
            std::getline(s >> std::ws, name);
            // A group without faces is renamed, not followed by another: "o car" and then "g door"
            // leave one group called door. Once it has faces, a new name opens a new group, even
            // if that name was used before.
            if (groups.back().faces.empty()) groups.back().name = name.empty() ? "default" : name;
            else groups.push_back(Group{name.empty() ? "default" : name, {}});
        } else if (key == "usemtl") {
            std::string name;
            std::getline(s >> std::ws, name);
            // The index offered is the current size of materials, which is where push_back puts a
            // new name, so map and list stay in step. A known name keeps its old index.
            auto [it, added] = materialIndex.emplace(name, static_cast<int>(materials.size()));
            if (added) materials.push_back(name);
            material = it->second;
        } else if (key == "f") {
            Face f;
            f.material = material;
            std::string word;
            while (s >> word) {
                Corner c;
                const size_t a = word.find('/');
                // For "7/2/3", a is 1 and b is 3, which gives the pieces 7, 2 and 3. Without a
                // slash, a is npos and substr takes the whole word.
                c.v = Index(word.substr(0, a), v.size() / 3);
                if (a != std::string::npos) {
                    const size_t b = word.find('/', a + 1);
                    c.t = Index(word.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1), t.size() / 2);
                    if (b != std::string::npos) c.n = Index(word.substr(b + 1), n.size() / 3);
                }
                // A corner with a bad vertex is dropped alone: a quad that loses one becomes a
                // triangle, and a triangle that loses one is discarded by the size check below.
                if (c.v >= 0) f.corners.push_back(c);
            }
            if (f.corners.size() >= 3) groups.back().faces.push_back(std::move(f));
        }
    }
    size_t faces = 0;
    for (const Group& g : groups) faces += g.faces.size();
    if (faces == 0) {
        if (why) *why = path + " holds no face";
        return false;
    }

    if (!Ok(zqCreateHandle(scene, 1, ZQM_SCENE), why, "the scene")) return false;
    zqSetString(scene, 0, ZQM_NAME, "model");
    ZQR_HANDLE object, root, mats, clusters;
    if (!Ok(zqCreateHandle(&object, 1, ZQM_OBJECT), why, "the object") ||
        !Ok(zqCreateHandle(&root, 1, ZQM_NODE), why, "the root") ||
        !Ok(zqCreateHandle(&mats, static_cast<int32_t>(materials.size()), ZQM_MATERIAL), why, "materials") ||
        !Ok(zqCreateHandle(&clusters, static_cast<int32_t>(materials.size()), ZQM_MATERIALCLUSTER), why, "clusters"))
        return false;
    zqSetString(&object, 0, ZQM_NAME, "model");
    zqSetString(&root, 0, ZQM_NAME, "model");
    std::vector<int32_t> clusterIds(materials.size());
    // Material m and cluster m belong together. Polygons refer to the cluster's id, so clusterIds
    // lets a face's material index lead straight to it.
    for (size_t m = 0; m < materials.size(); ++m) {
        const int32_t i = static_cast<int32_t>(m);
        int32_t id = 0;
        zqSetString(&mats, i, ZQM_NAME, materials[m].c_str());
        zqGetValueSint32(&mats, i, ZQM_ID, &id);
        zqSetValueSint32(&clusters, i, ZQM_MATERIAL, id);
        zqGetValueSint32(&clusters, i, ZQM_ID, &clusterIds[m]);
    }

    ZQR_HANDLE previous{};
    bool first = true;
    for (const Group& g : groups) {
        // Groups without faces get no node, which is why the flag first, and not the group's
        // position, decides how a node is linked.
        if (g.faces.empty()) continue;
        // The group's own vertices, normals and UVs, numbered as they are met.
        std::map<int, int32_t> vs, ts, ns;
        for (const Face& f : g.faces)
            for (const Corner& c : f.corners) {
                // Collects each index once, with 0 standing in until the library id is known.
                // Corners using 9, 4 and 9 leave the keys 4 and 9, and the loops below visit them
                // in ascending order.
                vs.emplace(c.v, 0);
                if (c.t >= 0) ts.emplace(c.t, 0);
                if (c.n >= 0) ns.emplace(c.n, 0);
            }
        ZQR_HANDLE model, vertices, normals, uvs, polygons, node;
        if (!Ok(zqCreateHandle(&model, 1, ZQM_MODEL), why, "a model") ||
            !Ok(zqCreateHandle(&vertices, static_cast<int32_t>(vs.size()), ZQM_VERTEX), why, "vertices") ||
            !Ok(zqCreateHandle(&polygons, static_cast<int32_t>(g.faces.size()), ZQM_POLYGON), why, "polygons") ||
            !Ok(zqCreateHandle(&node, 1, ZQM_NODE), why, "a node"))
            return false;
        int32_t k = 0;
        // k is the position in the handle and i the file index. id is a reference, so the
        // library's id lands in the map, where the corner loop looks it up.
        for (auto& [i, id] : vs) {
            zqSetValueFloatX3(&vertices, k, ZQM_POSITION, v[3 * i], v[3 * i + 1], v[3 * i + 2]);
            zqGetValueSint32(&vertices, k++, ZQM_ID, &id);
        }
        // The normals handle is created only if the group uses normals; the link step below tests
        // the same condition, so an unset handle is not passed on. UVs work alike.
        if (!ns.empty()) {
            if (!Ok(zqCreateHandle(&normals, static_cast<int32_t>(ns.size()), ZQM_VECTOR3), why, "normals")) return false;
            k = 0;
            for (auto& [i, id] : ns) {
                zqSetValueFloatX3(&normals, k, ZQM_VALUE, n[3 * i], n[3 * i + 1], n[3 * i + 2]);
                zqGetValueSint32(&normals, k++, ZQM_ID, &id);
            }
        }
        if (!ts.empty()) {
            if (!Ok(zqCreateHandle(&uvs, static_cast<int32_t>(ts.size()), ZQM_UV), why, "UVs")) return false;
            k = 0;
            for (auto& [i, id] : ts) {
                zqSetValueFloatX2(&uvs, k, ZQM_VALUE, t[2 * i], t[2 * i + 1]);
                zqGetValueSint32(&uvs, k++, ZQM_ID, &id);
            }
        }
        for (size_t p = 0; p < g.faces.size(); ++p) {
            const Face& f = g.faces[p];
            const int32_t pi = static_cast<int32_t>(p);
            zqSetValueSint32(&polygons, pi, ZQM_MATERIALCLUSTER, clusterIds[static_cast<size_t>(f.material)]);
            ZQR_HANDLE corners;
            if (!Ok(zqCreateHandle(&corners, static_cast<int32_t>(f.corners.size()), ZQM_POLYVTX), why, "corners"))
                return false;
            for (size_t c = 0; c < f.corners.size(); ++c) {
                const Corner& x = f.corners[c];
                const int32_t ci = static_cast<int32_t>(c);
                // The lookup finds an existing key, since the maps were filled from these same
                // corners.
                zqSetValueSint32(&corners, ci, ZQM_VERTEX, vs[x.v]);
                if (x.n >= 0) zqSetValueSint32(&corners, ci, ZQM_NORMAL, ns[x.n]);
                if (x.t >= 0) {
                    ZQR_HANDLE layer;
                    if (!Ok(zqCreateHandle(&layer, 1, ZQM_UVLAYER), why, "a UV layer")) return false;
                    zqSetValueSint32(&layer, 0, ZQM_UV, ts[x.t]);
                    if (!Ok(zqSetHandle(&corners, ci, ZQM_UVLAYER, &layer), why, "a UV layer's link")) return false;
                }
            }
            if (!Ok(zqSetHandle(&polygons, pi, ZQM_POLYVTX, &corners), why, "a polygon's corners")) return false;
        }
        if (!Ok(zqSetHandle(&model, 0, ZQM_POLYGON, &polygons), why, "polygons' link") ||
            !Ok(zqSetHandle(&model, 0, ZQM_VERTEX, &vertices), why, "vertices' link") ||
            (!ns.empty() && !Ok(zqSetHandle(&model, 0, ZQM_NORMAL, &normals), why, "normals' link")) ||
            (!ts.empty() && !Ok(zqSetHandle(&model, 0, ZQM_UV, &uvs), why, "UVs' link")))
            return false;
        zqSetString(&node, 0, ZQM_NAME, g.name.c_str());
        zqSetValueSint32(&node, 0, ZQM_ITEMTYPE, ZQM_MODEL);
        if (!Ok(zqSetHandle(&node, 0, ZQM_ITEM, &model), why, "a model's node") ||
            !Ok(zqSetHandle(first ? &root : &previous, 0, first ? ZQM_CHILD : ZQM_SIBLING, &node), why, "a node's link"))
            return false;
        previous = node;
        first = false;
    }
    // The object is linked to the scene last, so a refusal at any earlier step leaves *scene
    // without its object.
    return Ok(zqSetHandle(&object, 0, ZQM_NODE, &root), why, "the root's link") &&
           Ok(zqSetHandle(&object, 0, ZQM_MATERIAL, &mats), why, "materials' link") &&
           Ok(zqSetHandle(&object, 0, ZQM_MATERIALCLUSTER, &clusters), why, "clusters' link") &&
           Ok(zqSetHandle(scene, 0, ZQM_OBJECT, &object), why, "the object's link");
}

}  // namespace kxbench
