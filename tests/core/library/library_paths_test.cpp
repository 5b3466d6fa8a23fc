/*
 * Table-driven tests for the library's path helpers: resolving a command-line path against a base
 * folder, splitting a path into an archive file and a folder inside it, naming the photo a
 * Lumika-format file belongs to, and turning a last-write time into a fourteen-digit date key. The
 * archive and date cases create real files in a TempDir, because both helpers depend on what
 * exists on disk. The other two cases work on strings alone.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/library/archive_path.h"
#include "core/library/file_date.h"
#include "core/library/folder_path.h"
#include "core/library/lmk_path.h"
#include "support/temp_dir.h"

namespace lumika {
namespace {

using test::TempDir;

// Each case resolves path against base. "." and ".." components are collapsed, climbing above the
// root stops at "/", and an empty path stays empty rather than becoming the base.
TEST(LibraryPaths, APathFromTheCommandLineBecomesFull) {
  struct Case {
    const char* path;
    const char* base;
    const char* expected;
  } cases[] = {
      {"p.jpg", "/home/u/写真", "/home/u/写真/p.jpg"},
      {"./sub/p.jpg", "/home/u", "/home/u/sub/p.jpg"},
      {"../other/p.jpg", "/home/u/写真", "/home/u/other/p.jpg"},
      {"-dash.jpg", "/home/u", "/home/u/-dash.jpg"},
      {"../../../p.jpg", "/a", "/p.jpg"},
      {"/already/full.jpg", "/home/u", "/already/full.jpg"},
      {"", "/home/u", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(folder_path::absoluteFrom(c.path, c.base), c.expected) << c.path;
}

TEST(LibraryPaths, SplitArchivePath) {
  TempDir dir;
  const std::string root = dir.str();
  // Only the zip's existence as a file matters to these cases; its bytes are not a real archive.
  dir.write("trip.zip", "not checked here");
  dir.write("plain/a.jpg", "x");
  struct Case {
    std::string path, archive, inner;
  } cases[] = {
      {root + "/plain", "", ""},                     // an existing folder
      {root + "/plain/missing/deeper", "", ""},      // walks up to a folder
      {root + "/trip.zip", root + "/trip.zip", ""},  // the archive's root
      {root + "/trip.zip/day1", root + "/trip.zip", "day1/"},
      {root + "/trip.zip/day1/noon", root + "/trip.zip", "day1/noon/"},
      {root + "/trip.zip/day1/", root + "/trip.zip", "day1/"},
      {root + "/trip.zip//x", "", ""},  // an empty component
      {"/", "", ""},
      {"", "", ""},
      {"/no-such-top-folder/x.zip/a", "", ""},  // nothing exists up to the root
  };
  // An empty archiveFile and innerFolder together mean the path is not inside an archive. In every
  // case that finds one, the inner folder ends in "/", even when the path has no trailing slash.
  for (const Case& c : cases) {
    ArchivePath got = splitArchivePath(c.path);
    EXPECT_EQ(got.archiveFile, c.archive) << c.path;
    EXPECT_EQ(got.innerFolder, c.inner) << c.path;
  }
}

TEST(LibraryPaths, LmkSourcePath) {
  struct Case {
    const char* path;
    const char* source;
  } cases[] = {
      {"/p/a_b_jpg.lmk", "/p/a_b.jpg"},
      {"/p/IMG_0001_jpg-002.lmk", "/p/IMG_0001.jpg"},
      {"/p/IMG_0001_JPG.LMK", "/p/IMG_0001.JPG"},
      {"/p/plain.lmk", "/p/plain.lmk"},  // no "_"
      {"/p/x.jpg", "/p/x.jpg"},
      {"/p_q/plain.lmk", "/p_q/plain.lmk"},  // a "_" of the folder does not count
  };
  for (const Case& c : cases) EXPECT_EQ(lmkSourcePath(c.path), c.source) << c.path;
}

TEST(LibraryPaths, FileDateKeyIsLocalLastWriteTime) {
  TempDir dir;
  auto file = dir.write("a.jpg", "x");
  // The time is built in the local zone, so the key reads back the same digits wherever the test
  // runs.
  const time_t t = test::localTime(2004, 3, 7, 9, 5, 3);
  EXPECT_EQ(fileDateKey(t), "20040307090503");
  test::setFileTime(file, t);
  EXPECT_EQ(fileDateKey(file.string()), "20040307090503");
  // A file that cannot be found, including one named inside an archive, gives a key of fourteen
  // zeros.
  EXPECT_EQ(fileDateKey(dir.str() + "/missing.jpg"), "00000000000000");
  EXPECT_EQ(fileDateKey(dir.str() + "/x.zip/a.jpg"), "00000000000000");
}

}  // namespace
}  // namespace lumika
