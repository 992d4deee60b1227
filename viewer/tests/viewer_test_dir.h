// A scratch folder per test with fixture files written into it.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "board_fixture.h"

class ViewerDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("kxview_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // The program's folder, where its error log goes.
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }

    std::string Put(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::string path = (dir_ / name).string();
        EXPECT_TRUE(kxdata_test::WriteFile(path, bytes));
        return path;
    }
    std::string Object(const std::string& name, int materials = 1) {
        kxdata_test::ObjectSpec spec;
        spec.materials = materials;
        return Put(name, kxdata_test::ObjectFile(spec));
    }
    std::string NodeMotion(const std::string& name) { return Put(name, kxdata_test::MotionFile(3)); }

    std::string ErrorLog() const {
        std::ifstream in(dir_ / "errorlog.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path dir_, old_;
};
