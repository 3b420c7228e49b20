// Shared test fixtures: the real platform layer started headless, and small helpers around it. The headers of
// every room under the game come with it, as a headless test drives them all.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "audio/testing.h"
#include "base/base.h"
#include "base/testing.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "render/render.h"
#include "render/testing.h"
#include "ui/frame_input.h"

namespace test_support {

// Starts the platform on SDL's dummy drivers for each test and releases everything afterwards.
class Headless : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};

// A fresh empty directory that is removed again when the object goes away.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// Makes `link` show the folder `target`: a symbolic link, or on Windows (where making one needs a privilege)
// the same tree of folders with each file hard-linked.
void LinkFolder(const std::filesystem::path& target, const std::filesystem::path& link);

// Runs the test body with the working directory switched to a directory, and back afterwards.
class WorkingDirectory {
  public:
    explicit WorkingDirectory(const std::filesystem::path& dir);
    ~WorkingDirectory();
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

  private:
    std::filesystem::path previous_;
};

// The headless platform with the working directory switched to a fresh empty directory for each test, so that
// no picture, sound or save file of the build is seen unless the test puts it there.
class HeadlessInEmptyDirectory : public Headless {
  protected:
    void SetUp() override;
    void TearDown() override;
    const std::filesystem::path& directory() const { return dir_.path(); }

  private:
    TempDir dir_;
    std::unique_ptr<WorkingDirectory> cwd_;
};

// Writes a width x height RGBA PNG filled with one 0xAARRGGBB colour; returns its path.
std::string WritePng(const std::string& path, int width, int height, std::uint32_t argb);
// Writes a PNG from explicit 0xAARRGGBB pixels.
std::string WritePng(const std::string& path, int width, int height,
                     const std::vector<std::uint32_t>& pixels);

// The tests' source folder, where the checked-in fixtures live (set by the build, so that it does not depend
// on how the compiler was given the file names).
inline std::filesystem::path SourceDir() {
    return MIRELUNDE_TESTS_SOURCE_DIR;
}

// Sets a frame's input as the frame loop would for one frame with the left button up or down, applying the
// click rule to the state the input held in the frame before.
void SetFrameMouse(FrameInput& input, int x, int y, bool leftDown);

// Channel helpers for 0xAARRGGBB pixels.
inline int Red(std::uint32_t p) {
    return (p >> 16) & 0xFF;
}
inline int Green(std::uint32_t p) {
    return (p >> 8) & 0xFF;
}
inline int Blue(std::uint32_t p) {
    return p & 0xFF;
}

}  // namespace test_support
