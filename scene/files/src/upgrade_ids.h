// IDs of an object's materials, material clusters and the references to them
// once the 0.90 scene is upgraded.
//
// 0.90 numbers materials per model; generation 1 holds all materials of an
// object in one list, so each ID is qualified by the ID of the model's node:
// (node ID << 16) | material ID. That stays unique only while node IDs fit in
// 15 bits and material IDs in 16; otherwise two materials could share an ID
// or one become negative. Such an object has all its materials renumbered,
// and polygons and material animations find them through the same map.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class UpgradeIds {
public:
    // Forgets the previous object.
    void Clear();
    // A material of the object, in the order the upgrade gathers them.
    void AddMaterial(int32_t node, int32_t id);
    // Fixes the IDs of the materials added since Clear.
    void Assign();

    bool Renumbered() const { return renumber_; }
    // The ID of a material added before Assign.
    int32_t Material(int32_t node, int32_t id) const;
    // A polygon's reference: the material's ID, or for a material the model
    // does not have an ID that names no material (the same one each time).
    int32_t Reference(int32_t node, int32_t id);
    // A material animation's material; false when there is none.
    bool Find(int32_t node, int32_t id, int32_t* out) const;

    static uint32_t Qualified(int32_t node, int32_t id) {
        return (static_cast<uint32_t>(node) << 16) | static_cast<uint32_t>(id);
    }

private:
    static uint64_t Key(int32_t node, int32_t id) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(node)) << 32) | static_cast<uint32_t>(id);
    }
    int32_t Fresh();

    std::vector<uint64_t> order_;
    std::unordered_map<uint64_t, int32_t> ids_;
    std::unordered_set<int32_t> taken_;
    int64_t next_ = 0;
    bool renumber_ = false;
};
