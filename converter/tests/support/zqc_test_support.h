// Shared fixture: records every callback of the converter, gives each test a
// fresh scene library period, an empty output folder and default options.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "kxc_records.h"
#include "zqc.h"
#include "zqr.h"

struct ErrorMessage {
    int code;
    std::string text;
    bool operator==(const ErrorMessage&) const = default;
    friend void PrintTo(const ErrorMessage& e, std::ostream* os) { *os << e.code << " \"" << e.text << '"'; }
};

struct ProgressCall {
    int phase, step, maximum;
    bool operator==(const ProgressCall&) const = default;
};

struct Recorded {
    std::vector<ErrorMessage> errors;
    std::vector<std::string> warnings;
    std::vector<std::string> log;
    std::vector<int> phases;
    std::vector<ProgressCall> progress;
    std::vector<KXCOutputFileInfo> outputFiles;
    std::vector<std::string> overwriteQuestions;
    std::vector<int> overwriteAnswers;  // answered in order; then 0
};

Recorded& Rec();

class ConverterTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Installs an overwrite callback that answers from Rec().overwriteAnswers.
    static void AnswerOverwrites();
    // Files in the output folder, by name, sorted.
    std::vector<std::string> OutputFiles() const;
    std::string Read(const std::string& name) const;
    // Everything the log callback received, joined.
    static std::string LogText();
    // Opens the output folder to every user, for checks run through
    // kxplat_test::RunUnprivileged(), and leaves in it a read-only file
    // `name` holding `content`. Returns its path.
    std::string ReadOnlyFile(const std::string& name, const std::string& content);

    std::filesystem::path dir_;
    KXRConvertOptions options_{};
};

// A KXC_SCENE in a pool of its own, for the phases that take records.
class RecordScene {
public:
    RecordScene();
    ~RecordScene();
    KXC_SCENE* get() { return scene_; }
    KXC_OBJECT* AddObject(const char* name);
    KXC_CAMERA* AddCamera(const char* name);
    KXC_LIGHT* AddLight(const char* name);
    // Appends a motion of key type 2 with keys at the given frames.
    static KXC_MOTION* AddMotion(KXC_MOTIONLIST* list, std::vector<float> frames);

private:
    KXRPoolContext pool_{};
    KXRPoolContext* saved_ = nullptr;
    KXC_SCENE* scene_ = nullptr;
};
