#include "core/services/file_copy.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;

TEST(FileCopy, NeverWritesOverAnExistingFile) {
  test::TempDir dir;
  const auto from = dir.write("a.jpg", "new");
  const auto to = dir.write("b.jpg", "old");
  std::string reason;
  bool existed = false;
  EXPECT_FALSE(copyFileSafely(from, to, &reason, &existed));
  EXPECT_TRUE(existed);
  EXPECT_EQ(test::readFile(to), "old");
}

TEST(FileCopy, ASourceThatShrinksMidCopyFailsAndLeavesNoTarget) {
  test::TempDir dir;
  const auto from = dir.write("movie.avi", std::string(3 << 20, 'm'));
  const auto to = dir.path() / "copy.avi";
  FileCopy copy;
  ASSERT_TRUE(copy.begin(from, to));
  EXPECT_EQ(copy.step(1 << 20), FileCopy::State::kCopying);
  ASSERT_EQ(::truncate(from.c_str(), 1 << 20), 0);  // the card goes away under the copy
  EXPECT_EQ(copy.step(), FileCopy::State::kFailed);
  EXPECT_FALSE(fs::exists(to));
}

TEST(FileCopy, AbandonedCopyRemovesItsPartialTarget) {
  test::TempDir dir;
  const auto from = dir.write("movie.avi", std::string(3 << 20, 'm'));
  const auto to = dir.path() / "copy.avi";
  {
    FileCopy copy;
    ASSERT_TRUE(copy.begin(from, to));
    copy.step(1 << 20);
    EXPECT_TRUE(fs::exists(to));
  }  // dropped unfinished
  EXPECT_FALSE(fs::exists(to));
  EXPECT_EQ(fs::file_size(from), 3u << 20);
}

}  // namespace
}  // namespace lumika
