/*
 * Gathers what the converter reports through its callbacks into one shared record, and prepares
 * and clears the surroundings of each test. The callbacks get no user pointer, so they reach the
 * record through Rec(), which SetUp empties before it installs them. RecordScene works apart from
 * that: it builds records by hand in its own memory pool, which is the default pool for as long as
 * the object lives.
 */
#include "support/zqc_test_support.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "kxr.h"
#include "driver/zqc_internal.h"
#include "driver/zqc_target.h"
#include "records/kxc_out_common.h"

namespace {

void OnError(int code, const char* text) { Rec().errors.push_back({code, text}); }
void OnWarning(const char* text) { Rec().warnings.push_back(text); }
void OnLog(const char* text) { Rec().log.push_back(text); }
void OnPhase(int phase) { Rec().phases.push_back(phase); }
void OnProgress(int phase, int step, int maximum) { Rec().progress.push_back({phase, step, maximum}); }
void OnOutputFile(KXCOutputFileInfo* info) { Rec().outputFiles.push_back(*info); }
// Notes the question even when no answer is left. With the answers {1, 2}, three questions return
// 1, 2 and 0.
int OnOverwrite(KXCOutputFileInfo* info) {
    Recorded& r = Rec();
    r.overwriteQuestions.push_back(info->path);
    if (r.overwriteAnswers.empty()) return 0;
    const int answer = r.overwriteAnswers.front();
    r.overwriteAnswers.erase(r.overwriteAnswers.begin());
    return answer;
}

}  // namespace

Recorded& Rec() {
    static Recorded r;
    return r;
}

void ConverterTest::SetUp() {
    // Comes first, so that anything reported during the rest of the setup lands in the new record
    // and nothing stays from the previous test.
    Rec() = Recorded{};
    zqSysInitSystem();
    zqSysSetAngleUnit(-1);
    kxcSetErrorCallback(OnError);
    kxcSetWarningCallback(OnWarning);
    kxcSetPrintLogCallback(OnLog);
    kxcSetPhaseCallback(OnPhase);
    kxcSetOutputFileCallback(OnOutputFile);
    // Without a callback until a test calls AnswerOverwrites.
    kxcSetOverwriteCallback(nullptr);
    zqcSetProgressCallback(OnProgress);
    zqcDiscardPendingLog();
    kxcResetCNameLog();
    kxcResetError();
    kxcSetCreatorText("");

    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite, test name and process ID keep tests that run at the same time in separate processes
    // out of each other's folders.
    dir_ = std::filesystem::temp_directory_path() /
           (std::string("zqc_") + info->test_suite_name() + "_" + info->name() + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);

    // The converter's own target unless a test chooses another row.
    zqcSelectTarget(ZQC_TARGET_DXG20);
    // The defaults go in before the folder name, which they could otherwise overwrite.
    kxrSetDefaultDirectXG20ConvertOptions(&options_);
    std::snprintf(options_.outputDirName, sizeof options_.outputDirName, "%s", dir_.c_str());
}

void ConverterTest::TearDown() {
    // The callbacks are taken out before the library shuts down, so the shutdown adds nothing to
    // the record.
    kxcSetErrorCallback(nullptr);
    kxcSetWarningCallback(nullptr);
    kxcSetPrintLogCallback(nullptr);
    kxcSetPhaseCallback(nullptr);
    kxcSetOutputFileCallback(nullptr);
    kxcSetOverwriteCallback(nullptr);
    zqcSetProgressCallback(nullptr);
    zqcDiscardPendingLog();
    zqSysExitSystem();
    zqSysSetAngleUnit(-1);
    zqcSelectTargetRow(nullptr);
    // With an error code the removal does not throw, so a folder that cannot be deleted does not
    // fail the test here.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void ConverterTest::AnswerOverwrites() { kxcSetOverwriteCallback(OnOverwrite); }

std::vector<std::string> ConverterTest::OutputFiles() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir_))
        if (e.is_regular_file()) names.push_back(std::filesystem::relative(e.path(), dir_).string());
    // Directory iteration has no fixed order; sorting lets tests compare against a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// Binary mode keeps line ends as written. A missing file gives an empty string, just like an empty
// file.
std::string ConverterTest::Read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string ConverterTest::ReadOnlyFile(const std::string& name, const std::string& content) {
    std::filesystem::permissions(dir_, std::filesystem::perms::all);
    const std::filesystem::path path = dir_ / name;
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // the file becomes read-only.
    std::ofstream(path, std::ios::binary) << content;
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    return path.string();
}

std::string ConverterTest::LogText() {
    std::string all;
    for (const auto& l : Rec().log) all += l;
    return all;
}

// The pool becomes the default before the first allocation, and the old default is kept for the
// destructor.
RecordScene::RecordScene() {
    saved_ = kxrPoolGetDefault();
    kxrPoolSetDefault(&pool_);
    kxrPoolInit(nullptr);
    scene_ = static_cast<KXC_SCENE*>(ZQC_MALLOC(sizeof(KXC_SCENE)));
    zqcInitScene(scene_);
    zqcSetText(&scene_->name, "scene");
    zqcSetText(&scene_->tool, "Tool 1.0");
}

// The scene is freed while its own pool is still the default. Only then does the old default
// return and the pool go. Scenes that overlap must end in reverse order of creation, or a dead
// pool becomes the default.
RecordScene::~RecordScene() {
    zqcFreeScene(scene_);
    kxrPoolSetDefault(saved_);
    kxrPoolFreeAll(&pool_);
}

KXC_OBJECT* RecordScene::AddObject(const char* name) {
    KXC_OBJECT* o = zqcGrowArray(&scene_->objects);
    zqcInitObject(o);
    zqcSetText(&o->name, name);
    return o;
}

KXC_CAMERA* RecordScene::AddCamera(const char* name) {
    KXC_CAMERA* c = zqcGrowArray(&scene_->cameras);
    zqcInitCamera(c);
    zqcSetText(&c->name, name);
    return c;
}

KXC_LIGHT* RecordScene::AddLight(const char* name) {
    KXC_LIGHT* l = zqcGrowArray(&scene_->lights);
    zqcInitLight(l);
    zqcSetText(&l->name, name);
    return l;
}

// `frames` should ascend, because the first and last entries become the start and end of the
// motion. When it is empty, both keep their values from zqcInitMotion.
KXC_MOTION* RecordScene::AddMotion(KXC_MOTIONLIST* list, std::vector<float> frames) {
    auto* m = static_cast<KXC_MOTION*>(ZQC_MALLOC(sizeof(KXC_MOTION)));
    zqcInitMotion(m);
    m->keyType = 2;
    m->keyCount = static_cast<int32_t>(frames.size());
    auto* keys = static_cast<float*>(ZQC_MALLOC(zqcKeySize(2) * frames.size()));
    for (size_t i = 0; i < frames.size(); ++i) {
        // A key is four floats: the frame, then its index three times. Frames {0, 5, 10} make the
        // second key 5, 1, 1, 1.
        keys[i * 4] = frames[i];
        keys[i * 4 + 1] = keys[i * 4 + 2] = keys[i * 4 + 3] = static_cast<float>(i);
    }
    m->keys = keys;
    if (!frames.empty()) {
        m->startFrame = frames.front();
        m->endFrame = frames.back();
    }
    zqcAppendMotion(list, m);
    return m;
}
