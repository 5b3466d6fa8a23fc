/*
 * Tests for the ZIP layer: checkArchive, listMembers and extractMember. listMembers returns member
 * names in archive order, folder entries included, with CP932 names decoded to UTF-8.
 * extractMember writes one member under an existing destination at its relative path and returns
 * the path or an error. It refuses names that leave the destination, folder entries, links planted
 * on the way, members over a size limit, members that expand too much and damaged data. On refusal
 * it leaves no file behind. An unreadable archive gives false and an empty list.
 */
#include "core/library/zip_archive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"
#include "zip_fixture.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;
using test::writeZip;
using test::ZipMember;

// "テスト" in CP932, and in UTF-8.
const std::string kCp932Name = "\x83\x65\x83\x58\x83\x67";
const std::string kUtf8Name = "テスト";

// Lists every path below folder, folders included, relative and sorted, so a test can show that
// nothing was written elsewhere.
std::vector<std::string> filesBelow(const fs::path& folder) {
  std::vector<std::string> found;
  for (auto& e : fs::recursive_directory_iterator(folder)) {
    found.push_back(fs::relative(e.path(), folder).string());
  }
  std::sort(found.begin(), found.end());
  return found;
}

TEST(ZipArchive, ListsMembersInArchiveOrderAndDecodesCp932Names) {
  TempDir dir;
  const std::string zip = dir.str() + "/x.zip";
  writeZip(zip, {{"b.jpg", "1"},
                 {"a/", ""},
                 {"a/" + kCp932Name + ".jpg", "2"},
                 {"a/" + kUtf8Name + "2.jpg", "3"}});
  EXPECT_TRUE(checkArchive(zip));
  EXPECT_EQ(listMembers(zip), (std::vector<std::string>{"b.jpg", "a/", "a/" + kUtf8Name + ".jpg",
                                                        "a/" + kUtf8Name + "2.jpg"}));

  const std::string dest = dir.str() + "/temp";
  fs::create_directory(dest);
  // The member is asked for by its decoded UTF-8 name and is written under that name.
  ExtractResult r = extractMember(zip, "a/" + kUtf8Name + ".jpg", dest);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.path, dest + "/a/" + kUtf8Name + ".jpg");
  EXPECT_EQ(readFile(r.path), "2");
}

TEST(ZipArchive, UnreadableArchivesListNothing) {
  TempDir dir;
  const std::string zip = dir.str() + "/x.zip";
  writeZip(zip, {{"a.jpg", std::string(5000, 'a')}, {"b.jpg", "b"}});
  const std::string bytes = readFile(zip);

  const std::string truncated = dir.write("truncated.zip", bytes.substr(0, bytes.size() / 2));
  const std::string text = dir.write("text.zip", "this is not an archive");
  const std::string empty = dir.write("empty.zip", "");
  fs::create_directory(dir.path() / "folder.zip");
  ASSERT_EQ(mkfifo((dir.str() + "/fifo.zip").c_str(), 0600), 0);
  // Truncated, non-archive and empty files, a folder, a FIFO and a missing path all fail the check
  // and list nothing.
  for (const std::string& bad :
       {std::string(truncated), std::string(text), std::string(empty), dir.str() + "/folder.zip",
        dir.str() + "/fifo.zip", dir.str() + "/missing.zip"}) {
    EXPECT_FALSE(checkArchive(bad)) << bad;
    EXPECT_TRUE(listMembers(bad).empty()) << bad;
  }
}

TEST(ZipArchive, RefusesMemberPathsThatLeaveTheDestination) {
  TempDir dir;
  const std::string zip = dir.str() + "/evil.zip";
  // Refused: relative escapes, an absolute path, backslash separators and the folder entry "a/".
  const std::vector<std::string> evil = {"../x.jpg", "a/../../y.jpg", "/abs.jpg",
                                         "a\\b.jpg", "..\\z.jpg",     "a/"};
  std::vector<ZipMember> members;
  for (const std::string& name : evil) members.push_back({name, "bad"});
  members.push_back({"ok/fine.jpg", "good"});
  writeZip(zip, members);
  // The archive holds these names as written: the refusal is ours, not libzip's.
  ASSERT_EQ(listMembers(zip).size(), evil.size() + 1);

  const fs::path dest = dir.path() / "deep/temp";
  fs::create_directories(dest);
  for (const std::string& name : evil) {
    ExtractResult r = extractMember(zip, name, dest.string());
    EXPECT_FALSE(r.ok()) << name;
    EXPECT_TRUE(r.path.empty()) << name;
  }
  // An empty name and a name not in the archive fail too. filesBelow then shows that ok/fine.jpg
  // is the only file written.
  EXPECT_FALSE(extractMember(zip, "", dest.string()).ok());
  EXPECT_FALSE(extractMember(zip, "missing.jpg", dest.string()).ok());
  EXPECT_TRUE(extractMember(zip, "ok/fine.jpg", dest.string()).ok());
  EXPECT_EQ(filesBelow(dir.path()),
            (std::vector<std::string>{"deep", "deep/temp", "deep/temp/ok", "deep/temp/ok/fine.jpg",
                                      "evil.zip"}));
}

TEST(ZipArchive, DoesNotFollowLinksPlantedInTheDestination) {
  TempDir dir;
  const std::string zip = dir.str() + "/x.zip";
  writeZip(zip, {{"sub/a.jpg", "member"}, {"b.jpg", "member"}});
  const fs::path dest = dir.path() / "temp";
  const fs::path outside = dir.path() / "outside";
  fs::create_directories(dest);
  fs::create_directories(outside);
  const fs::path victim = dir.write("outside/victim.jpg", "keep");
  // dest/sub links to a folder outside, and dest/b.jpg links to a file outside.
  fs::create_directory_symlink(outside, dest / "sub");
  fs::create_symlink(victim, dest / "b.jpg");

  // Extraction through the linked folder fails instead of writing into outside.
  EXPECT_FALSE(extractMember(zip, "sub/a.jpg", dest.string()).ok());
  EXPECT_FALSE(fs::exists(outside / "a.jpg"));

  // The link at the leaf is replaced by the member; the file it pointed at stays as it was.
  ExtractResult r = extractMember(zip, "b.jpg", dest.string());
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_FALSE(fs::is_symlink(dest / "b.jpg"));
  EXPECT_EQ(readFile(dest / "b.jpg"), "member");
  EXPECT_EQ(readFile(victim), "keep");
}

TEST(ZipArchive, CorruptedMemberFailsAndLeavesNoFile) {
  TempDir dir;
  const std::string zip = dir.str() + "/x.zip";
  const std::string payload(3000, 'Q');
  writeZip(zip, {{"a.jpg", payload, true}});
  std::string bytes = readFile(zip);
  // The payload lies verbatim in the archive bytes, which this search relies on.
  size_t at = bytes.find(payload);
  ASSERT_NE(at, std::string::npos);
  // The headers stay intact, so checkArchive still passes. Extraction then fails, and the file it
  // had begun is removed.
  bytes[at + 2999] = 'R';  // only the CRC check at the very end can notice this
  dir.write("x.zip", bytes);
  ASSERT_TRUE(checkArchive(zip));

  const fs::path dest = dir.path() / "temp";
  fs::create_directories(dest);
  ExtractResult r = extractMember(zip, "a.jpg", dest.string());
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(fs::is_empty(dest));
}

TEST(ZipArchive, RefusesMembersAboveTheSizeLimit) {
  TempDir dir;
  const std::string zip = dir.str() + "/x.zip";
  writeZip(zip, {{"big.jpg", std::string(100000, 'z'), true}});
  const fs::path dest = dir.path() / "temp";
  fs::create_directories(dest);
  // The size limit is inclusive: 100000 bytes fail with a limit of 99999 and pass with 100000.
  EXPECT_FALSE(extractMember(zip, "big.jpg", dest.string(), 99999).ok());
  EXPECT_TRUE(fs::is_empty(dest));
  EXPECT_TRUE(extractMember(zip, "big.jpg", dest.string(), 100000).ok());
  EXPECT_EQ(fs::file_size(dest / "big.jpg"), 100000u);
}

// Sets the uncompressed size of the archive's only member, in its local header and in the
// central directory alike, so that the archive stays consistent.
void declareSize(const std::string& zip, uint32_t size) {
  std::string bytes = readFile(zip);
  const auto put = [&](size_t at) {
    // Writes the size as four little-endian bytes, as ZIP header fields are stored.
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(size >> (8 * i));
  };
  const size_t local = bytes.find("PK\x03\x04");
  const size_t central = bytes.find("PK\x01\x02");
  ASSERT_NE(local, std::string::npos);
  ASSERT_NE(central, std::string::npos);
  // The uncompressed size sits at offset 22 in the local file header and at offset 24 in the
  // central directory header.
  put(local + 22);
  put(central + 24);
  std::ofstream(zip, std::ios::binary | std::ios::trunc) << bytes;
}

// A member of zeros: 10 MB deflate to about 10 KB, more than 1000:1, and such a member is
// refused before anything is written; a member declared larger than 1 GiB is refused; and a
// member whose data inflates beyond its declared size is stopped there, leaving no file.
TEST(ZipArchive, RefusesMembersThatExpandTooMuchOrBeyondTheirDeclaredSize) {
  TempDir dir;
  const fs::path dest = dir.path() / "temp";
  fs::create_directories(dest);

  const std::string zeros = dir.str() + "/zeros.zip";
  writeZip(zeros, {{"zeros.bmp", std::string(10'000'000, '\0')}});
  // An archive under 10000 bytes for 10000000 bytes of data means a ratio above 1000:1.
  ASSERT_LT(fs::file_size(zeros), 10'000'000u / 1000);
  ExtractResult r = extractMember(zeros, "zeros.bmp", dest.string());
  EXPECT_EQ(r.error, "member expands too much");
  EXPECT_TRUE(fs::is_empty(dest));

  // A little noise keeps the ratio low; the declared size is what counts.
  std::string noisy(300'000, '\0');
  // A nonzero byte every 97 bytes keeps the deflate ratio low, so only the declared size can cause
  // a refusal.
  for (size_t i = 0; i < noisy.size(); i += 97) noisy[i] = static_cast<char>(i * 31);
  const std::string huge = dir.str() + "/huge.zip";
  writeZip(huge, {{"huge.jpg", noisy}});
  ASSERT_TRUE(extractMember(huge, "huge.jpg", dest.string()).ok());
  fs::remove(dest / "huge.jpg");
  // (1 << 30) + 1 is one byte over 1 GiB.
  declareSize(huge, (uint32_t{1} << 30) + 1);
  ASSERT_TRUE(checkArchive(huge));
  r = extractMember(huge, "huge.jpg", dest.string());
  EXPECT_EQ(r.error, "member too large");
  EXPECT_TRUE(fs::is_empty(dest));

  // The data inflates to 300000 bytes against 20000 declared, so extraction is stopped at the
  // declared size.
  declareSize(huge, 20'000);
  ASSERT_TRUE(checkArchive(huge));
  r = extractMember(huge, "huge.jpg", dest.string());
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(fs::is_empty(dest));
}

TEST(ZipArchive, MissingDestinationIsAnError) {
  TempDir dir;
  const std::string zip = dir.str() + "/x.zip";
  writeZip(zip, {{"a.jpg", "a"}});
  // A missing destination is not created; extraction fails instead.
  EXPECT_FALSE(extractMember(zip, "a.jpg", dir.str() + "/nowhere").ok());
  EXPECT_FALSE(fs::exists(dir.path() / "nowhere"));
}

}  // namespace
}  // namespace lumika
