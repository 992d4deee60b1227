// Gathers the picture files of a scene into one folder and names them
// relative to it.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "access.h"
#include "platform/atomic_file.h"
#include "platform/path.h"
#include "records.h"
#include "tree_walk.h"
#include "zqr090_api.h"

using namespace zqr090;

namespace {

// File name and extension of a picture path written on Windows or here:
// the text after the last '\', '/' or drive colon.
std::string FileNameOf(const std::string& path) {
    const size_t at = path.find_last_of("\\/:");
    return at == std::string::npos ? path : path.substr(at + 1);
}

std::string SplitExtension(const std::string& name, std::string* extension) {
    const size_t dot = name.find_last_of('.');
    *extension = dot == std::string::npos ? std::string() : name.substr(dot);
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The regular file a picture path names, tried as given and then ignoring case.
std::string SourceFile(const std::string& path) {
    const std::string native = kxplat::ToNativePath(path);
    std::error_code ec;
    if (std::filesystem::is_regular_file(native, ec)) return native;
    if (auto resolved = kxplat::ResolveCaseInsensitive(native))
        if (std::filesystem::is_regular_file(*resolved, ec)) return *resolved;
    return {};
}

bool CopyInto(const std::string& source, const std::string& target) {
    FILE* in = std::fopen(source.c_str(), "rb");
    if (!in) return false;
    kxplat::AtomicFileWriter out(target);
    char buffer[65536];
    bool ok = out.IsOpen();
    while (ok) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, in);
        if (n == 0) break;
        ok = out.Write(buffer, n);
    }
    ok = ok && !std::ferror(in);
    std::fclose(in);
    return ok && out.Commit();
}

// Target names given in this call: two different files of one name must not
// end on one copy, so the later one gets a numbered name.
class TargetNames {
 public:
    std::string For(const std::string& source, const std::string& base, const std::string& extension) {
        std::error_code ec;
        std::string key = std::filesystem::weakly_canonical(source, ec).string();
        if (ec) key = source;
        for (int n = 1;; ++n) {
            std::string name = n == 1 ? base + extension : base + "_" + std::to_string(n) + extension;
            auto [it, added] = used_.emplace(name, key);
            if (added || it->second == key) return name;
        }
    }

 private:
    std::map<std::string, std::string> used_;
};

}  // namespace

extern "C" {

// A copy that fails keeps its picture's name and makes the result -3.
int zqConvertRelativeDir(ZQR090_HANDLE* scene, const char* directory) {
    if (!scene || IsEmpty(*scene) || !directory) return -1;
    if (scene->itemType != id::kScene) return -2;
    const Member& fileName = M(id::kPicture, id::kPictureFileName);
    const Member& pictures = M(id::kObject, id::kPicturePtr);
    const std::string folder = kxplat::ToNativePath(directory);
    TargetNames names;
    int result = 0;
    ForEachObject(PointerSlot(ElementAt(scene, 0), M(id::kScene, id::kObjectPtr)), [&](void* object) {
        ZQR090_HANDLE list = LinkedHandle(object, id::kObject, pictures, 0);
        for (int32_t i = 0; i < list.count; ++i) {
            void*& slot = PointerSlot(ElementAt(&list, i), fileName);
            if (!slot) continue;
            const std::string path = static_cast<const char*>(slot);
            std::string extension;
            const std::string base = SplitExtension(FileNameOf(path), &extension);
            const std::string source = SourceFile(path);
            if (source.empty() || base.empty()) {
                result = -3;
                continue;
            }
            const std::string name = names.For(source, base, extension);
            if (!CopyInto(source, kxplat::JoinPath(folder, name))) {
                result = -3;
                continue;
            }
            if (StoreText(slot, ("./" + name).c_str()) != 0) result = -3;
        }
        return false;
    });
    return result;
}

}  // extern "C"
