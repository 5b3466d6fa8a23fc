#include "core/thumbs/thumbnail_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sched.h>
#include <sys/resource.h>

#include <atomic>
#include <thread>

#include "core/library/zip_fixture.h"
#include "core/thumbs/cache_bmp.h"
#include "core/thumbs/cache_path.h"
#include "core/thumbs/thumbnail_fit.h"
#include "core/viewing/bmp_reader.h"
#include "core/viewing/sharpness.h"
#include "thumbs_fixture.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// The fixture stands for the windows and records what the cache asks of them.
class ThumbnailCacheTest : public ::testing::Test, public ThumbnailHost {
 protected:
  ThumbnailCacheTest() {
    fs::create_directories(data.path() / "Temp");
    fs::create_directories(data.path() / "Thumbnail");
    fs::create_directories(root);
    cache.settings.thumbDir = (data.path() / "Thumbnail").string();
    cache.settings.tempDir = (data.path() / "Temp").string();
    cache.settings.slotRoots[1] = root;
  }

  // Lists the given names of folder (slot 1 when below the root, else slot 0).
  void list(const std::string& folder, std::vector<std::string> names, int slot = 1) {
    photos.clear();
    photos.currentFolder = folder;
    photos.folderSlot = slot;
    photos.watchEnabled = true;
    for (auto& n : names) photos.append({n, "00000000000000"});
  }

  std::string cacheOf(const std::string& folder, const std::string& name) {
    return cacheFilePath(cache.settings.thumbDir, 1, root, folder, name);
  }

  int filesBelow(const fs::path& dir) {
    int n = 0;
    for (auto& e : fs::recursive_directory_iterator(dir))
      if (e.is_regular_file()) ++n;
    return n;
  }

  void setBusyCursor(bool on) override { busyOn += on ? 1 : 0; }
  void redrawStrips() override { ++redraws; }
  void showError(const std::string& e) override { errors.push_back(e); }
  void showArchiveMessage(const std::string& l) override { archiveLines.push_back(l); }
  void thumbnailReady(int index) override { readyOrder.push_back(index); }

  TempDir data, photosDir;
  std::string root = (photosDir.path() / "Photos").string();
  PhotoList photos;
  std::vector<std::string> errors, archiveLines;
  int redraws = 0, busyOn = 0;
  std::vector<int> readyOrder;  // thumbnailReady, in the order told
  ThumbnailCache cache{photos, this};
};

TEST_F(ThumbnailCacheTest, ConfiguredFolderThumbnailIsCachedAndReadBackIdentically) {
  const std::string folder = root + "/trip";
  fs::create_directories(folder);
  test::writeBmp(folder + "/a.bmp", test::halves(400, 300, {200, 0, 0}, {0, 0, 200}));
  list(folder, {"a.bmp"});
  const Bitmap made = cache.thumbnailFor(1);
  ASSERT_EQ(made.width(), 80);
  EXPECT_TRUE(photos.entry(1).thumbReady);
  EXPECT_EQ(busyOn, 1);
  const std::string file = cacheOf(folder, "a.bmp");
  EXPECT_EQ(file, cache.settings.thumbDir + "/01/Photos/trip/a_bmp.bmp");
  Bitmap back;
  ASSERT_EQ(readCacheBmp(file, back), CacheRead::kRead);
  EXPECT_TRUE(back.samePixels(made));
  // Qt reads the file as the same picture: it is an ordinary 24-bit BMP.
  Bitmap viaQt;
  ASSERT_TRUE(readBmp(file, viaQt).ok());
  EXPECT_TRUE(viaQt.samePixels(made));
  EXPECT_EQ(fs::file_size(file), 54u + 80 * 60 * 3);

  // The next scan reads the cache: with the photo gone the thumbnail is still the same.
  fs::remove(folder + "/a.bmp");
  list(folder, {"a.bmp"});
  EXPECT_TRUE(cache.thumbnailFor(1).samePixels(made));
  EXPECT_EQ(busyOn, 1);
  EXPECT_FALSE(photos.entry(1).unreadable);
}

TEST_F(ThumbnailCacheTest, OtherFolderAndSmallPhotosWriteNoCacheFile) {
  test::writeBmp(root + "/small.bmp", test::filled(60, 40, {9, 9, 9}));
  test::writeBmp(root + "/wide.bmp", test::filled(80, 10, {9, 9, 9}));
  test::writeBmp(photosDir.str() + "/big.bmp", test::filled(400, 300, {9, 9, 9}));
  list(root, {"small.bmp", "wide.bmp"});
  EXPECT_EQ(cache.thumbnailFor(1).pixel(40, 30), (Rgb{9, 9, 9}));
  cache.thumbnailFor(2);
  // 60x40 is below both limits; 80 wide is enough.
  EXPECT_FALSE(fs::exists(cacheOf(root, "small.bmp")));
  EXPECT_TRUE(fs::exists(cacheOf(root, "wide.bmp")));
  fs::remove(cacheOf(root, "wide.bmp"));

  // A folder of slot 0 makes its thumbnails each time and never writes a file.
  list(photosDir.str(), {"big.bmp"}, 0);
  EXPECT_EQ(cache.thumbnailFor(1).pixel(40, 30), (Rgb{9, 9, 9}));
  EXPECT_EQ(filesBelow(cache.settings.thumbDir), 0);
}

TEST_F(ThumbnailCacheTest, ZipMemberIsCachedEvenWhenSmallAndTheExtractedFileIsGone) {
  const std::string jpeg = test::makeJpeg(test::testPicture(60, 40));
  test::writeZip(root + "/trip.zip", {{"day1/x.jpg", jpeg}});
  list(root + "/trip.zip/day1", {"x.jpg"});
  const Bitmap& thumb = cache.thumbnailFor(1);
  EXPECT_FALSE(photos.entry(1).unreadable);
  EXPECT_NE(thumb.pixel(40, 30), Rgb{});
  EXPECT_TRUE(fs::exists(cacheOf(root + "/trip.zip/day1", "x.jpg")));
  EXPECT_FALSE(fs::exists(data.path() / "Temp/day1/x.jpg"));
  EXPECT_TRUE(errors.empty());
}

TEST_F(ThumbnailCacheTest, ZipMembersThatFailLeaveNothingInTemp) {
  test::writeZip(root + "/trip.zip", {{"bad.jpg", "no JPEG inside"},
                                      {"short_jpg.lmk", "x\r\n"},
                                      {"short.jpg", test::makeJpeg(test::testPicture(60, 40))}});
  list(root + "/trip.zip", {"bad.jpg", "short_jpg.lmk"});
  for (int i = 1; i <= 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cache.thumbnailFor(i).pixel(40, 30), Rgb{});
    EXPECT_TRUE(photos.entry(i).unreadable);
    EXPECT_EQ(errors.size(), size_t(i));  // the decoder's error, then the reader's
    EXPECT_EQ(filesBelow(data.path() / "Temp"), 0);
  }
}

TEST_F(ThumbnailCacheTest, BrokenArchiveShowsItsMessageAndTheEntryStaysBlack) {
  photosDir.write("Photos/bad.zip", "this is no zip file");
  list(root + "/bad.zip", {"x.jpg"});
  const Bitmap& thumb = cache.thumbnailFor(1);
  ASSERT_EQ(archiveLines.size(), 1u);
  EXPECT_EQ(archiveLines[0], "ファイル「" + root +
                                 "/bad.zip」は、ZIP圧縮ファイルではないようです。もしくは、"
                                 "ファイルが壊れている可能性があります。");
  EXPECT_TRUE(photos.entry(1).unreadable);
  EXPECT_EQ(thumb.pixel(10, 10), Rgb{});
  EXPECT_EQ(filesBelow(cache.settings.thumbDir), 0);
}

TEST_F(ThumbnailCacheTest, SideFileTurnsTheThumbnailAndGarbageMeansNoTurn) {
  // Left half red, right half blue; turned left, the right half comes on top.
  test::writeBmp(root + "/a.bmp", test::halves(400, 300, {200, 0, 0}, {0, 0, 200}));
  const std::string side = sideFilePath(cacheOf(root, "a.bmp"));
  std::ofstream(side) << "100\r\n255\r\n";
  list(root, {"a.bmp"});
  const Bitmap& turned = cache.thumbnailFor(1);
  EXPECT_EQ(photos.entry(1).rotation, 255);
  EXPECT_EQ(turned.pixel(0, 30), Rgb{});             // bar on the left
  EXPECT_EQ(turned.pixel(40, 5), (Rgb{0, 0, 200}));  // top: the photo's right half
  EXPECT_EQ(turned.pixel(40, 55), (Rgb{200, 0, 0}));

  fs::remove(cacheOf(root, "a.bmp"));
  std::ofstream(side) << "100\r\nabc\r\n";
  list(root, {"a.bmp"});
  photos.entry(1).rotation = 2;
  const Bitmap& plain = cache.thumbnailFor(1);
  EXPECT_EQ(photos.entry(1).rotation, 0);
  EXPECT_EQ(plain.pixel(5, 30), (Rgb{200, 0, 0}));
  EXPECT_EQ(plain.pixel(75, 30), (Rgb{0, 0, 200}));
}

TEST_F(ThumbnailCacheTest, CutOrForeignCacheFileIsMadeAgain) {
  test::writeBmp(root + "/a.bmp", test::filled(400, 300, {50, 60, 70}));
  list(root, {"a.bmp"});
  const Bitmap good = cache.thumbnailFor(1);
  const std::string file = cacheOf(root, "a.bmp");
  const std::string whole = test::readFile(file);
  // Whole pixels behind a header no BMP reader takes (of 60 bytes) are no cache file either.
  std::string oddHeader = whole;
  oddHeader[14] = 60;
  for (const std::string& damaged :
       {whole.substr(0, 100), std::string("garbage"), std::string(), oddHeader}) {
    { std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged; }
    list(root, {"a.bmp"});
    EXPECT_TRUE(cache.thumbnailFor(1).samePixels(good));
    EXPECT_EQ(test::readFile(file), whole);  // written again
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(ThumbnailCacheTest, DecoderFailureReportsOnceAndIsNotRetriedUntilTheNextScan) {
  std::string broken = test::makeJpeg(test::testPicture(400, 300)).substr(0, 300);
  photosDir.write("Photos/broken.jpg", broken);
  photosDir.write("Photos/packed.tif", test::tiffFile(200, 100, 1, 5));
  list(root, {"broken.jpg", "packed.tif"});
  EXPECT_EQ(cache.thumbnailFor(1).pixel(40, 30), Rgb{});
  EXPECT_TRUE(photos.entry(1).unreadable);
  EXPECT_FALSE(photos.watchEnabled);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(redraws, 1);
  // Drawn again without a scan: black, no decoding, no second error.
  photos.entry(1).thumbReady = false;
  cache.thumbnailFor(1);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(redraws, 1);
  // A compressed TIFF is unreadable without an error box.
  photos.watchEnabled = true;
  EXPECT_EQ(cache.thumbnailFor(2).pixel(40, 30), Rgb{});
  EXPECT_TRUE(photos.entry(2).unreadable);
  EXPECT_FALSE(photos.watchEnabled);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(filesBelow(cache.settings.thumbDir), 0);
  // After a new scan it is made again, and stays black, without being told again in this run.
  list(root, {"broken.jpg", "packed.tif"});
  EXPECT_EQ(cache.thumbnailFor(1).pixel(40, 30), Rgb{});
  EXPECT_TRUE(photos.entry(1).unreadable);
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(ThumbnailCacheTest, LumikaFormatFileBringsRotationToneAndSharpness) {
  const Bitmap source = test::halves(400, 300, {120, 60, 30}, {30, 60, 120});
  test::writeBmp(root + "/p.bmp", source);
  // Lines: 1 -, 2 comment, 3 rotation, 4 zoomed, 5 magnification, 6-7 centre, 8 brightness,
  // 9 contrast, 10 sharpness, 11 effect, 12 style, 13-14 -.
  photosDir.write("Photos/p_bmp.lmk",
                  "x\r\nc\r\n2\r\n0\r\n1.0\r\n-1\r\n-1\r\n10\r\n200\r\n3\r\n0\r\n0\r\n\r\n\r\n");
  photosDir.write("Photos/p_bmp-001.lmk",
                  "x\r\nc\r\n0\r\n0\r\n1.0\r\n-1\r\n-1\r\n0\r\n256\r\n0\r\n0\r\n0\r\n\r\n\r\n");
  photosDir.write("Photos/lost_jpg.lmk",
                  "x\r\nc\r\n0\r\n0\r\n1.0\r\n-1\r\n-1\r\n0\r\n256\r\n0\r\n0\r\n0\r\n\r\n\r\n");
  cache.settings.globalSharpness = 4;
  list(root, {"p_bmp.lmk", "p_bmp-001.lmk", "lost_jpg.lmk"});

  Bitmap expected;
  fitThumbnail(source, 2, {10, 200}, expected);
  ApplySharpnessInBands(expected, 0, 0, 80, 60, 8, 1);  // level 3 counts as 8
  EXPECT_TRUE(cache.thumbnailFor(1).samePixels(expected));
  fitThumbnail(source, 0, {}, expected);
  ApplySharpnessInBands(expected, 0, 0, 80, 60, 4, 1);  // level 0 follows the setting
  EXPECT_TRUE(cache.thumbnailFor(2).samePixels(expected));
  // A Lumika-format file whose source is gone is unreadable, quietly.
  EXPECT_EQ(cache.thumbnailFor(3).pixel(40, 30), Rgb{});
  EXPECT_TRUE(photos.entry(3).unreadable);
  EXPECT_TRUE(errors.empty());
}

// The decode-and-fit half runs on workers and gives what one thread gives.
TEST_F(ThumbnailCacheTest, WorkersMakeTheSameThumbnailsAsOneThread) {
  std::vector<std::string> names;
  for (int i = 0; i < 6; ++i) {
    const std::string name = "p" + std::to_string(i) + ".jpg";
    photosDir.write("Photos/" + name,
                    test::makeJpeg(test::testPicture(300 + 97 * i, 200 + 61 * i)));
    names.push_back(name);
  }
  list(root, names);
  std::vector<ThumbnailOutcome> single(names.size()), parallel(names.size());
  ThumbnailWorkspace one;
  for (size_t i = 0; i < names.size(); ++i)
    single[i] = makeThumbnail(cache.requestFor(cache.listTarget(), int(i) + 1), one);
  std::vector<ThumbnailRequest> requests;
  for (size_t i = 0; i < names.size(); ++i)
    requests.push_back(cache.requestFor(cache.listTarget(), int(i) + 1));
  auto worker = [&](size_t first) {
    ThumbnailWorkspace ws;
    for (size_t i = first; i < names.size(); i += 2) parallel[i] = makeThumbnail(requests[i], ws);
  };
  std::thread a(worker, 0), b(worker, 1);
  a.join();
  b.join();
  for (size_t i = 0; i < names.size(); ++i) {
    ASSERT_TRUE(single[i].made());
    EXPECT_TRUE(single[i].image.samePixels(parallel[i].image)) << i;
  }
}

// Made on workers, the thumbnails, the cache files, the entries' flags and the error boxes
// end as they do on one thread, and the outcomes are applied in the order they were asked for.
TEST_F(ThumbnailCacheTest, WorkersEndAsOneThreadDoesInTheOrderAsked) {
  std::vector<std::string> names;
  for (int i = 0; i < 7; ++i) {
    const std::string name = "p" + std::to_string(i) + ".jpg";
    if (i == 1 || i == 4)  // cut short: the decoder fails
      photosDir.write("Photos/" + name,
                      test::makeJpeg(test::testPicture(400, 300)).substr(0, 300));
    else
      photosDir.write("Photos/" + name,
                      test::makeJpeg(test::testPicture(300 + 97 * i, 200 + 61 * i)));
    names.push_back(name);
  }
  const int n = static_cast<int>(names.size());
  auto cacheBytes = [&](int i) {
    std::ifstream in(cacheOf(root, names[static_cast<size_t>(i - 1)]), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };

  list(root, names);
  std::vector<Bitmap> single;
  std::vector<std::string> singleFiles;
  for (int i = n; i >= 1; --i) cache.thumbnailFor(i);
  for (int i = 1; i <= n; ++i) {
    single.push_back(cache.bitmap(i));
    singleFiles.push_back(cacheBytes(i));
  }
  const std::vector<std::string> singleErrors = errors;
  ASSERT_EQ(singleErrors.size(), 2u);
  fs::remove_all(cache.settings.thumbDir + "/01");
  errors.clear();

  // A cache of another run, which tells the failures once again.
  ThumbnailCache onWorkers{photos, this};
  onWorkers.settings = cache.settings;
  list(root, names);
  onWorkers.startWorkers(2, {});
  for (int i = n; i >= 1; --i) EXPECT_TRUE(onWorkers.thumbnailFor(i).empty()) << i;
  EXPECT_EQ(onWorkers.pendingCount(), n);
  onWorkers.waitUntilIdle();
  EXPECT_EQ(onWorkers.pendingCount(), 0);
  EXPECT_EQ(errors, singleErrors);  // p4's error before p1's, as asked
  for (int i = 1; i <= n; ++i) {
    EXPECT_TRUE(photos.entry(i).thumbReady) << i;
    EXPECT_EQ(photos.entry(i).unreadable, i == 2 || i == 5) << i;
    EXPECT_TRUE(onWorkers.thumbnailFor(i).samePixels(single[static_cast<size_t>(i - 1)])) << i;
    EXPECT_EQ(cacheBytes(i), singleFiles[static_cast<size_t>(i - 1)]) << i;
  }
  EXPECT_FALSE(photos.watchEnabled);
}

// A new round of requests drops the thumbnails no longer asked for that no worker has
// started; a scan drops the outcomes of the entries it replaced.
TEST_F(ThumbnailCacheTest, WorkersDropWhatIsNoLongerShown) {
  std::vector<std::string> names;
  for (int i = 0; i < 8; ++i) {
    names.push_back("p" + std::to_string(i) + ".jpg");
    photosDir.write("Photos/" + names.back(), test::makeJpeg(test::testPicture(640, 480)));
  }
  list(root, names);
  cache.startWorkers(1, {});
  for (int i = 1; i <= 8; ++i) cache.thumbnailFor(i);
  cache.beginRequests();
  cache.thumbnailFor(8);
  cache.waitUntilIdle();
  EXPECT_TRUE(photos.entry(8).thumbReady);
  int made = 0;
  for (int i = 1; i <= 7; ++i) {
    const bool ready = photos.entry(i).thumbReady;
    made += ready ? 1 : 0;
    EXPECT_EQ(fs::exists(cacheOf(root, names[static_cast<size_t>(i - 1)])), ready) << i;
  }
  EXPECT_LE(made, 1);  // the one thread had started at most one of them
  // Asked for again, they are made.
  for (int i = 1; i <= 7; ++i) cache.thumbnailFor(i);
  cache.waitUntilIdle();
  for (int i = 1; i <= 7; ++i) EXPECT_TRUE(photos.entry(i).thumbReady) << i;

  // Thumbnails asked for before a scan of another folder are not given to its entries.
  fs::remove_all(cache.settings.thumbDir + "/01");
  list(root, names);
  for (int i = 1; i <= 8; ++i) cache.thumbnailFor(i);
  const std::string other = root + "/other";
  fs::create_directories(other);
  list(other, names);
  cache.waitUntilIdle();
  for (int i = 1; i <= 8; ++i) EXPECT_FALSE(photos.entry(i).thumbReady) << i;
  EXPECT_TRUE(errors.empty());
}

// A command holds the thumbnails: while it runs no worker starts one (a new round of requests
// can still drop them all) and no outcome is applied; once it is painted they are made and
// applied in the order asked, with the pixels one thread makes. Somebody who waits for the
// thumbnails gets them during a hold, which stays on.
TEST_F(ThumbnailCacheTest, HeldForACommandNothingStartsAndNothingIsLost) {
  std::vector<std::string> names;
  for (int i = 0; i < 6; ++i) {
    names.push_back("p" + std::to_string(i) + ".jpg");
    photosDir.write("Photos/" + names.back(),
                    test::makeJpeg(test::testPicture(320 + 40 * i, 240 + 30 * i)));
  }
  list(root, names);
  std::vector<Bitmap> single;
  for (int i = 1; i <= 6; ++i) single.push_back(cache.thumbnailFor(i));
  fs::remove_all(cache.settings.thumbDir + "/01");
  readyOrder.clear();

  ThumbnailCache onWorkers{photos, this};
  onWorkers.settings = cache.settings;
  list(root, names);
  std::atomic<int> wakes = 0;
  onWorkers.startWorkers(2, [&] { ++wakes; });
  onWorkers.holdForCommand();
  for (int i = 1; i <= 6; ++i) onWorkers.thumbnailFor(i);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(wakes, 0);
  onWorkers.beginRequests();  // none was started, so every one can be dropped
  EXPECT_EQ(onWorkers.pendingCount(), 0);

  for (int i = 1; i <= 6; ++i) onWorkers.thumbnailFor(i);
  onWorkers.deliverFinished();
  EXPECT_TRUE(readyOrder.empty());
  onWorkers.releaseAfterCommand();
  EXPECT_FALSE(onWorkers.heldForCommand());
  onWorkers.waitUntilIdle();
  EXPECT_EQ(readyOrder, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  for (int i = 1; i <= 6; ++i)
    EXPECT_TRUE(onWorkers.thumbnailFor(i).samePixels(single[static_cast<size_t>(i - 1)])) << i;

  fs::remove_all(cache.settings.thumbDir + "/01");
  list(root, names);
  readyOrder.clear();
  onWorkers.holdForCommand();
  for (int i = 1; i <= 6; ++i) onWorkers.thumbnailFor(i);
  onWorkers.waitUntilIdle();
  EXPECT_EQ(readyOrder, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(onWorkers.heldForCommand());
  onWorkers.releaseAfterCommand();
}

// Outcomes are applied a few per turn of the event loop, in order, and the host is woken for
// the rest; the workers run at a priority below every ordinary thread.
TEST_F(ThumbnailCacheTest, OutcomesComeInSlicesFromIdlePriorityWorkers) {
  std::vector<std::string> names;
  for (int i = 0; i < 10; ++i) {
    names.push_back("p" + std::to_string(i) + ".jpg");
    photosDir.write("Photos/" + names.back(), test::makeJpeg(test::testPicture(320, 240)));
  }
  list(root, names);
  std::atomic<int> wakes = 0;
  std::atomic<bool> idlePriority = true;
  cache.startWorkers(2, [&] {
    const bool idle = ::sched_getscheduler(0) == SCHED_IDLE ||
                      ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid())) == 19;
    if (!idle) idlePriority = false;
    ++wakes;
  });
  for (int i = 1; i <= 10; ++i) cache.thumbnailFor(i);
  while (wakes < 10) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(idlePriority);
  cache.deliverFinished();
  EXPECT_EQ(readyOrder, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(wakes, 11);  // woken for the rest
  cache.deliverFinished();
  cache.deliverFinished();
  EXPECT_EQ(readyOrder, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(cache.pendingCount(), 0);
}

}  // namespace
}  // namespace lumika
