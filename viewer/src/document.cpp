// The .kxv document: saving the loaded files' names, opening them again.
#include "viewer/document.h"

#include <vector>

#include "platform/atomic_file.h"
#include "platform/path.h"

namespace kxview {

namespace {

// A section lists at most one name per item it can hold.
constexpr size_t kSectionNames = 256;

std::vector<int> SectionItems(const ViewerDataTable& table, int t) {
    std::vector<int> items;
    for (int g = 0; g < kMaxGroups; ++g) {
        const SlotGroup& group = table.Group(t, g);
        if (!group.entries[0].used || group.entries[0].item < 0) continue;
        int previous = group.entries[0].item;
        items.push_back(previous);
        for (int e = 1; e < kGroupPlaces && group.entries[size_t(e)].used; ++e) {
            int item = group.entries[size_t(e)].item;
            if (item != previous) items.push_back(item);
            previous = item;
        }
    }
    if (items.size() > kSectionNames) items.resize(kSectionNames);
    return items;
}

}  // namespace

void DataTableLoader::ClearAll() {
    table_.ClearObjectSlots();
    table_.ClearCameraSlots();
    table_.ClearLightSlots();
}

std::string DocumentText(const ViewerDataTable& table) {
    static const char* const kSections[] = {"[ObjectData]", "[CameraData]", "[LightData]"};
    std::string text = "[DATAVER]\n0\n";
    for (int t = 0; t < 3; ++t) {
        std::vector<int> items = SectionItems(table, t);
        if (items.empty()) continue;
        text += kSections[t];
        text += '\n';
        for (int item : items) {
            if (item >= table.ItemCount()) continue;
            text += kxplat::BaseName(table.Item(item).path);
            text += '\n';
        }
    }
    text += "[EndData]\n";
    return text;
}

bool SaveDocument(const std::string& path, const ViewerDataTable& table, std::string* error) {
    std::string text = DocumentText(table);
    return kxplat::WriteFileAtomic(path, text.data(), text.size(), error);
}

void LoadDocumentText(std::string_view text, const std::string& folder, DocumentLoader& loader) {
    loader.ClearAll();
    size_t pos = 0;
    auto nextLine = [&](std::string& line) {
        if (pos >= text.size()) return false;
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        line.assign(text.substr(pos, end - pos));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        pos = end + 1;
        return true;
    };
    std::string line;
    if (!nextLine(line) || line != "[DATAVER]") return;
    nextLine(line);  // the version
    enum { kNone, kObjects, kCameras, kLights } section = kNone;
    while (nextLine(line)) {
        if (line == "[ObjectData]") section = kObjects;
        else if (line == "[CameraData]") section = kCameras;
        else if (line == "[LightData]") section = kLights;
        else if (line == "[EndData]" || section == kNone) break;
        else if (!line.empty()) {
            std::string path = folder.empty() ? kxplat::ToNativePath(line) : kxplat::JoinPath(folder, kxplat::ToNativePath(line));
            if (section == kObjects) loader.LoadObjectFile(path);
            else if (section == kCameras) loader.LoadCameraFile(path);
            else loader.LoadLightFile(path);
        }
    }
}

bool OpenDocument(const std::string& path, DocumentLoader& loader, std::string* error) {
    auto bytes = kxplat::ReadWholeFile(path, error);
    if (!bytes) return false;
    LoadDocumentText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                     kxplat::DirName(kxplat::ToNativePath(path)), loader);
    return true;
}

}  // namespace kxview
