/*
 * Exercises PhotoLoader against a FakeHost that logs every window call, a scripted prompter that
 * captures messages, and real files under a temporary directory, including ZIP archives and
 * Lumika-format .lmk files. Each test lists a folder into the shared PhotoList, calls ShowPhoto
 * with a list index and a direction, then checks the host log, the recorded renders, the loader's
 * state, the list's marks and what is left in the temp folder. The host must point back at the
 * loader before any show, because renderPanel reads the loader's source image and displayed photo
 * at the moment it renders. The panorama tests drive several panels per show through the mode the
 * host reports.
 */
#include "core/viewing/photo_loader.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>

#include "core/library/archive_path.h"
#include "core/library/zip_fixture.h"
#include "support/exif_fixture.h"
#include "support/file_permissions.h"
#include "support/jpeg_fixture.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;

// Records what the loader asks of the window, in order.
class FakeHost : public PhotoViewHost {
 public:
  // Answers for slideRunning and fullScreenOpen; tests flip these to reach the slideshow and
  // full-screen branches of the load-error path.
  bool slide = false, fullScreen = false;
  // Panorama mode handed to the loader: 0 is the single view, and 1 to 3 are the layouts checked
  // in the panorama tests.
  int mode = 0;
  // The expected placements below are derived from this 640x480 view, e.g. half width 320 and half
  // height 240.
  ViewSize size{640, 480};
  // Set in SetUp; renderPanel dereferences it, so a render before it is set would crash.
  PhotoLoader* loader = nullptr;
  // Ordered record of window calls, compared whole or in slices by the tests.
  std::vector<std::string> log;
  // Snapshot taken at each renderPanel call: the placement, the displayed photo, and the source's
  // size and top-left pixel, which is a default Rgb when the source is empty.
  struct Render {
    PanelPlacement placement;
    DisplayedPhoto photo;
    int sourceWidth, sourceHeight;
    Rgb corner;
  };
  std::vector<Render> renders;
  // Optional hook run after each render, used to look into the temp folder while extracted files
  // still exist.
  std::function<void()> onRender;
  PhotoInfo info;
  FileNameLabels labels;
  std::string sizeLabel;

  bool slideRunning() const override { return slide; }
  bool fullScreenOpen() const override { return fullScreen; }
  int panoramaMode() const override { return mode; }
  ViewSize viewSize() const override { return size; }
  void setBusy(bool busy) override { log.push_back(busy ? "busy" : "idle"); }
  void showErrorBox(const std::string& text) override { errorBoxes.push_back(text); }
  // Texts given to showErrorBox, kept apart from the prompter's messages so the two channels can
  // be checked separately.
  std::vector<std::string> errorBoxes;
  void refreshHover() override { log.push_back("hover"); }
  void clearInfoLabels() override { log.push_back("clear labels"); }
  void setFileNameLabels(const FileNameLabels& l) override {
    labels = l;
    log.push_back("name " + l.name + " " + l.extension);
  }
  void setSizeLabel(const std::string& text) override {
    sizeLabel = text;
    log.push_back("size " + text);
  }
  void showInfo(const PhotoInfo& i) override {
    info = i;
    log.push_back("info");
  }
  void reshowThumbNameLabel() override { log.push_back("reshow tag"); }
  void takeDownThumbNameLabel() override { log.push_back("take down tag"); }
  void hideCommentImages() override { log.push_back("hide comments"); }
  void clearHistogram() override { log.push_back("clear histogram"); }
  void fillTargetBlack() override { log.push_back("black"); }
  void renderPanel(const PanelPlacement& p) override {
    // Reads the loader at render time so each Render holds the image that panel was drawn from,
    // before a later show replaces it.
    const Bitmap& s = loader->sourceImage();
    renders.push_back(
        {p, loader->displayedPhoto(), s.width(), s.height(), s.empty() ? Rgb{} : s.pixel(0, 0)});
    log.push_back("render " + std::to_string(p.panel));
    if (onRender) onRender();
  }
  void drawComment(int panel) override { log.push_back("comment " + std::to_string(panel)); }
  // When set, the decodes are followed and what they tell is logged.
  struct Follower : DecodeObserver {
    explicit Follower(std::vector<std::string>* l) : log(l) {}
    std::vector<std::string>* log;
    int lastRows = 0;
    void sized(const Bitmap& b) override {
      log->push_back("sized " + std::to_string(b.width()) + "x" + std::to_string(b.height()));
    }
    void rowsFinal(int rows) override {
      // Rows must strictly grow between reports within one decode; ended resets the count so the
      // next decode starts again from zero.
      EXPECT_GT(rows, lastRows);
      lastRows = rows;
    }
    void ended(bool ok) override {
      log->push_back("ended " + std::to_string(ok) + " rows " + std::to_string(lastRows));
      lastRows = 0;
    }
  };
  bool follow = false;
  Follower follower{&log};
  // Returns an observer only when follow is set, after logging the panel, file and rotation asked
  // for, so tests can tie the decode reports to the photo about to render.
  DecodeObserver* decodeObserver(const PanelPlacement& p, const DisplayedPhoto& photo) override {
    if (!follow) return nullptr;
    log.push_back("follow " + std::to_string(p.panel) + " " + photo.fileName + " rotation " +
                  std::to_string(photo.rotation));
    return &follower;
  }
  void repaint() override { log.push_back("repaint"); }
};

// The two lines of the load-error message; loadErrorLines appends the file name to the first line.
const std::vector<std::string> kLoadErrorLines = {
    "画像ファイル ", "は壊れているか、「Lumika２」で読み込めない形式です。"};

std::vector<std::string> loadErrorLines(const std::string& name) {
  return {kLoadErrorLines[0] + name, kLoadErrorLines[1]};
}

struct LoaderFixture : ::testing::Test {
  test::TempDir dir;
  fs::path photos;
  std::string temp;
  PhotoList list;
  PhotoExtensions extensions;
  test::ScriptedPrompter prompter;
  FakeHost host;
  DisplayedPhoto displayed;
  std::unique_ptr<PhotoLoader> loader;

  // Creates the photos folder and data/Temp before constructing the loader, which is given the
  // list, extensions, temp path, displayed photo, host and prompter, all fixture members.
  void SetUp() override {
    photos = dir.path() / "photos";
    fs::create_directories(photos);
    temp = (dir.path() / "data" / "Temp").string();
    fs::create_directories(temp);
    loader = std::make_unique<PhotoLoader>(list, extensions, temp, displayed, host, prompter);
    host.loader = loader.get();
  }

  // Lists the names in folder (plain or archive location) and selects entry `position`.
  void listFolder(const std::string& folder, const std::vector<std::string>& names,
                  int position = 1) {
    // Clearing first lets one test list several folders in turn; positions are 1-based, as
    // entry(1) is the first name.
    list.clear();
    list.currentFolder = folder;
    for (const std::string& n : names) list.append({n, "00000000000000"});
    list.position = position;
    // Turned on so a failed show can be seen turning it off.
    list.watchEnabled = true;
  }

  // Encodes a generated w by h test picture as JPEG bytes.
  std::string jpeg(int w, int h) { return test::makeJpeg(test::testPicture(w, h)); }
  // True when the loader left nothing behind in temp.
  bool tempIsEmpty() const { return fs::is_empty(temp); }
};

// Before the first show, the memory of the photo at the position is taken (and faulted in
// on another thread), so that its first show finds it; the show then needs no more. Nothing is
// taken for a photo whose headers cannot be read, or once a photo is held.
TEST_F(LoaderFixture, MakingRoomBeforeTheFirstShowTakesThePhotosMemoryOnce) {
  dir.write("photos/big.jpg", jpeg(2000, 1500));
  dir.write("photos/bad.jpg", "not a JPEG");
  dir.write("photos/bigger.jpg", jpeg(2400, 1800));
  listFolder(photos.string(), {"bad.jpg", "big.jpg", "bigger.jpg"});
  // Position 1 is bad.jpg, whose headers cannot be read, so no memory is taken and the capacity
  // stays 0.
  loader->makeRoomFor(1);
  EXPECT_EQ(loader->source().decodeTarget().capacity(), 0u);
  loader->makeRoomFor(2);
  const Bitmap& target = loader->source().decodeTarget();
  const size_t room = target.capacity();
  // For 2000x1500 this is at least 2000*3*1500 = 9,000,000 bytes; the target holds the room but no
  // pixels yet.
  EXPECT_GE(room, size_t{2000} * 3 * 1500);
  EXPECT_TRUE(target.empty());
  list.position = 2;
  ASSERT_TRUE(loader->ShowPhoto(2, 1));
  EXPECT_EQ(loader->source().width(), 2000);
  // With big.jpg now held, asking for bigger.jpg changes neither the source nor the reserved
  // capacity.
  loader->makeRoomFor(3);
  EXPECT_EQ(loader->source().width(), 2000);
  EXPECT_EQ(loader->source().decodeTarget().capacity(), room);
}

TEST_F(LoaderFixture, SinglePhotoGoesThroughEveryStepInOrder) {
  const std::string bytes = test::makeJpeg(test::testPicture(40, 30),
                                           {.exifTiff = test::exifTiff("2005:06:07 08:09:10")});
  dir.write("photos/IMG_1.jpg", bytes);
  listFolder(photos.string(), {"IMG_1.jpg"});
  list.folderSlot = 2;
  // The rotation stored in the list entry is expected to reach the displayed photo unchanged.
  list.entry(1).rotation = 255;

  ASSERT_TRUE(loader->ShowPhoto(1, 1));
  // Full order for one successful single-view show: busy first, labels cleared and named, the
  // loading size text, repaint, comment and histogram cleanup, info, one render and its comment,
  // then idle and the hover refresh last.
  EXPECT_EQ(host.log, (std::vector<std::string>{
                          "busy", "clear labels", "reshow tag", "name IMG_1 .jpg",
                          "size (読み込み中)", "repaint", "hide comments", "clear histogram",
                          "info", "render 1", "comment 1", "take down tag", "idle", "hover"}));
  EXPECT_TRUE(loader->sourceImage().samePixels(test::referenceDecode(bytes)));
  ASSERT_EQ(host.renders.size(), 1u);
  // The single view fills the whole 640x480 view from the origin on panel 1.
  EXPECT_EQ(host.renders[0].placement, (PanelPlacement{1, 0, 0, 640, 480}));
  const DisplayedPhoto& d = loader->displayedPhoto();
  EXPECT_EQ(d.fileName, "IMG_1.jpg");
  EXPECT_EQ(d.folder, photos.string());
  EXPECT_EQ(d.folderSlot, 2);
  EXPECT_EQ(d.listIndex, 1);
  EXPECT_EQ(d.rotation, 255);
  EXPECT_EQ(d.contrast, 256);
  EXPECT_FALSE(d.zoomed);
  // The EXIF date 2005:06:07 08:09:10 is expected as 05/06/07, two digits each of year, month and
  // day.
  EXPECT_EQ(host.info.date, "05/06/07");
  EXPECT_NE(loader->exifRecord().app1Length, 0u);
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(LoaderFixture, TheHostFollowsTheDecodeOfThePhotoItWillRender) {
  dir.write("photos/a.jpg", jpeg(40, 30));
  const std::string b = jpeg(200, 150);
  // Keeping two-thirds of b's bytes lets its header be read, so sized is reported, while the
  // decode fails partway.
  dir.write("photos/b.jpg", b.substr(0, b.size() * 2 / 3));
  // Only the two-byte BMP signature, so this decode ends without reporting a size or rows.
  dir.write("photos/c.bmp", "BM");
  listFolder(photos.string(), {"a.jpg", "b.jpg", "c.bmp"});
  list.entry(1).rotation = 2;
  host.follow = true;

  ASSERT_TRUE(loader->ShowPhoto(1, 1));
  // Returns up to four log entries starting at the first one equal to first, or none if it is
  // absent.
  const auto from = [&](const char* first) {
    const auto it = std::find(host.log.begin(), host.log.end(), first);
    return std::vector<std::string>(it, std::min(it + 4, host.log.end()));
  };
  EXPECT_EQ(from("follow 1 a.jpg rotation 2"),
            (std::vector<std::string>{"follow 1 a.jpg rotation 2", "sized 40x30", "ended 1 rows 30",
                                      "render 1"}));
  EXPECT_EQ(host.renders[0].photo.rotation, 2);

  // A failed decode ends too, and nothing is rendered.
  host.log.clear();
  list.position = 2;
  EXPECT_FALSE(loader->ShowPhoto(2, 1));
  const std::vector<std::string> failed = from("follow 1 b.jpg rotation 0");
  ASSERT_EQ(failed.size(), 4u);
  EXPECT_EQ(failed[1], "sized 200x150");
  // Only the prefix is checked; how many rows were reached before the truncation is left open.
  EXPECT_EQ(failed[2].rfind("ended 0 rows ", 0), 0u) << failed[2];
  EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "render 1"), 0);

  // Formats without rows to tell only end.
  host.log.clear();
  list.position = 3;
  EXPECT_FALSE(loader->ShowPhoto(3, 1));
  EXPECT_EQ(from("follow 1 c.bmp rotation 0")[1], "ended 0 rows 0");
}

TEST_F(LoaderFixture, BmpTiffAndOtherFormatsDecode) {
  QImage bmp(6, 5, QImage::Format_RGB32);
  bmp.fill(qRgb(200, 100, 50));
  ASSERT_TRUE(bmp.save(QString::fromStdString((photos / "b.bmp").string()), "BMP"));
  // BMP content under another name: the plain loader reads it after the plug-ins.
  ASSERT_TRUE(bmp.save(QString::fromStdString((photos / "c.png").string()), "BMP"));
  test::TiffWriter tiff(false);
  // One directory with width 1, height 1 and a strip offset of 8+2+36+4 = 50: the 8-byte header,
  // the 2-byte entry count, three 12-byte entries and the 4-byte next-directory link, so the strip
  // starts at the raw bytes written next.
  tiff.directory({{256, 3, 1, 1}, {257, 3, 1, 1}, {273, 4, 1, 8 + 2 + 36 + 4}});
  tiff.raw("\x0A\x14\x1E");
  dir.write("photos/t.TIF", tiff.bytes());
  listFolder(photos.string(), {"b.bmp", "t.TIF", "c.png"});

  ASSERT_TRUE(loader->ShowPhoto(1, 1));
  EXPECT_EQ(host.renders.back().sourceWidth, 6);
  EXPECT_EQ(host.renders.back().corner, (Rgb{200, 100, 50}));
  ASSERT_TRUE(loader->ShowPhoto(2, 1));
  EXPECT_EQ(host.renders.back().corner, (Rgb{10, 20, 30}));
  ASSERT_TRUE(loader->ShowPhoto(3, 1));
  // c.png reaches the render with the BMP's height 5 despite its extension.
  EXPECT_EQ(host.renders.back().sourceHeight, 5);
}

TEST_F(LoaderFixture, APlugInClaimingJpgTakesJpegFilesToThePlugInLoad) {
  // A BMP under a .jpg name: the built-in decoder would fail, the plug-in-capable load reads it.
  QImage png(3, 3, QImage::Format_RGB32);
  png.fill(qRgb(1, 2, 3));
  ASSERT_TRUE(png.save(QString::fromStdString((photos / "x.jpg").string()), "BMP"));
  listFolder(photos.string(), {"x.jpg"});
  // Without a plug-in filter a .jpg goes to the built-in decoder, which fails on BMP content and
  // prompts the load error.
  EXPECT_FALSE(loader->ShowPhoto(1, 1));
  prompter.shown.clear();
  // Once "*.jpg" is claimed, the same file loads and no message is shown.
  extensions.addPluginFilter("*.jpg");
  EXPECT_TRUE(loader->ShowPhoto(1, 1));
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(LoaderFixture, ArchiveMemberIsExtractedForTheShowAndDeletedAfter) {
  const std::string zip = (dir.path() / "trip.zip").string();
  const std::string bytes = jpeg(16, 12);
  test::writeZip(
      zip, {{"day1/x.jpg", bytes}, {"day1/y_jpg.lmk", "lmk\r\n"}, {"day1/y.jpg", jpeg(8, 8)}});
  // The folder is the archive path plus the inner folder day1; y.jpg is in the archive but not
  // listed, so it is reached only as the source of y_jpg.lmk.
  listFolder(zip + "/day1", {"x.jpg", "y_jpg.lmk"});
  std::vector<bool> presentAtRender;
  host.onRender = [&] {
    presentAtRender = {fs::exists(temp + "/day1/x.jpg"), fs::exists(temp + "/day1/y_jpg.lmk"),
                       fs::exists(temp + "/day1/y.jpg")};
  };

  ASSERT_TRUE(loader->ShowPhoto(1, 1));
  // At render time only the member being shown has been extracted; nothing else from the archive
  // is present.
  EXPECT_EQ(presentAtRender, (std::vector<bool>{true, false, false}));
  EXPECT_TRUE(loader->sourceImage().samePixels(test::referenceDecode(bytes)));
  EXPECT_EQ(loader->displayedPhoto().folder, zip + "/day1");
  // Once the show returns, the extracted file has been deleted.
  EXPECT_FALSE(fs::exists(temp + "/day1/x.jpg"));

  // A Lumika-format member brings its source member along; both go afterwards.
  struct SeeingReader : LmkEditsReader {
    std::string lmkSeen;
    bool readLmkEdits(const std::string& lmk, const Bitmap& source,
                      DisplayedPhoto& photo) override {
      lmkSeen = lmk;
      photo.comment = "from " + std::to_string(source.width());
      return true;
    }
  } reader;
  // Alias for reading what the reader recorded after the show.
  const std::string& lmkSeen = reader.lmkSeen;
  loader->setLmkEditsReader(&reader);
  list.position = 2;
  ASSERT_TRUE(loader->ShowPhoto(2, 1));
  // At render time the lmk member and its source y.jpg both exist in temp, while the earlier x.jpg
  // is gone.
  EXPECT_EQ(presentAtRender, (std::vector<bool>{false, true, true}));
  EXPECT_EQ(lmkSeen, temp + "/day1/y_jpg.lmk");
  // The name splits at the underscore before the source extension into y and jpg.lmk, with the
  // full name as the third field.
  EXPECT_EQ(host.labels, (FileNameLabels{"y", "jpg.lmk", "y_jpg.lmk"}));
  EXPECT_EQ(loader->displayedPhoto().fileName, "y_jpg.lmk");
  // The reader was handed the decoded source, width 8, before the render, so its comment reads
  // from 8.
  EXPECT_EQ(loader->displayedPhoto().comment, "from 8");
  EXPECT_EQ(host.renders.back().sourceWidth, 8);
  EXPECT_FALSE(fs::exists(temp + "/day1/y_jpg.lmk"));
  EXPECT_FALSE(fs::exists(temp + "/day1/y.jpg"));
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(LoaderFixture, MembersThatFailToDecodeLeaveNothingInTemp) {
  const std::string zip = (dir.path() / "trip.zip").string();
  // c.jpg holds no image, so c_jpg.lmk finds its source member but that source cannot decode.
  test::writeZip(zip, {{"bad.jpg", "no JPEG inside"}, {"c_jpg.lmk", "x\r\n"}, {"c.jpg", "none"}});
  listFolder(zip, {"bad.jpg", "c_jpg.lmk"});
  for (int i = 1; i <= 2; ++i) {
    SCOPED_TRACE(i);
    prompter.shown.clear();
    EXPECT_FALSE(loader->ShowPhoto(i, 1));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].lines, loadErrorLines(list.entry(i).name));
    // Both failures, the bad member and the lmk with an undecodable source, leave temp empty.
    EXPECT_TRUE(tempIsEmpty());
  }
}

TEST_F(LoaderFixture, FileThatIsNoZipGivesTheArchiveErrorBoxThenTheLoadError) {
  const std::string fake = dir.write("fake.zip", "just text").string();
  listFolder(fake + "/in", {"p.jpg"});
  EXPECT_FALSE(loader->ShowPhoto(1, 1));
  // The archive error goes through the host's error box, and the ordinary load error follows
  // through the prompter.
  EXPECT_EQ(host.errorBoxes, (std::vector<std::string>{"ファイル「" + fake +
                                                   "」は、ZIP圧縮ファイルではないようです。もしくは"
                                                   "、ファイルが壊れている可能性があります。"}));
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].lines, loadErrorLines("p.jpg"));
  EXPECT_TRUE(list.entry(1).unreadable);
  EXPECT_TRUE(host.renders.empty());
}

TEST_F(LoaderFixture, EmptyOrVanishedFilesShowTheLoadError) {
  dir.write("photos/empty.jpg", "");
  dir.write("photos/broken.bmp", "BM broken");
  // Position 2 stays selected while indexes 1 to 3 are shown; the displayed list index below is
  // expected to be 2 for every i.
  listFolder(photos.string(), {"empty.jpg", "gone.jpg", "broken.bmp"}, 2);
  list.folderSlot = 1;
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    prompter.shown.clear();
    host.log.clear();
    // Reset each pass because a failed show turns watching off.
    list.watchEnabled = true;
    EXPECT_FALSE(loader->ShowPhoto(i, 1));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].lines, loadErrorLines(list.entry(i).name));
    EXPECT_TRUE(list.entry(i).unreadable);
    EXPECT_FALSE(list.watchEnabled);
    EXPECT_EQ(host.sizeLabel, "読み込みエラー");
    // Blackened before the message, repainted after it; the cursor comes back.
    const std::vector<std::string> tail(host.log.end() - 7, host.log.end());
    EXPECT_EQ(tail,
              (std::vector<std::string>{"name " + fs::path(list.entry(i).name).stem().string() +
                                            " " + fs::path(list.entry(i).name).extension().string(),
                                        "size 読み込みエラー", "black", "repaint", "take down tag",
                                        "idle", "hover"}));
    const DisplayedPhoto& d = loader->displayedPhoto();
    EXPECT_EQ(d.fileName, list.entry(i).name);
    EXPECT_EQ(d.listIndex, 2);
    EXPECT_EQ(d.folderSlot, 1);
    EXPECT_EQ(d.rotation, 0);
    // A failed show leaves the EXIF record at its default value.
    EXPECT_EQ(loader->exifRecord(), ExifRecord());
  }
  EXPECT_TRUE(host.renders.empty());
  // Showing it again clears the mark first.
  dir.write("photos/gone.jpg", jpeg(4, 4));
  // With gone.jpg now written, the same entry shows and its unreadable mark is cleared.
  EXPECT_TRUE(loader->ShowPhoto(2, 1));
  EXPECT_FALSE(list.entry(2).unreadable);
}

// A photo the user may not read is the load error with a message that says so, not the
// message about a broken file.
TEST_F(LoaderFixture, PhotoThatMayNotBeReadSaysSo) {
  // Others may only traverse the test directory, and the photo itself gets no permissions at all.
  fs::permissions(dir.path(),
                  fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  fs::permissions(dir.write("photos/locked.jpg", jpeg(8, 8)), fs::perms::none);
  listFolder(photos.string(), {"locked.jpg"});
  bool shown = true;
  // The show runs through runWithFilePermissions; a false return skips the test, which the skip
  // message ties to running as root.
  if (!test::runWithFilePermissions([&] { shown = loader->ShowPhoto(1, 1); }))
    GTEST_SKIP() << "running as root, and no thread could give root up";
  EXPECT_FALSE(shown);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].lines,
            (MessageLines{"画像ファイル locked.jpg", "を読み取る権限がありません。"}));
  EXPECT_TRUE(list.entry(1).unreadable);
  EXPECT_EQ(host.sizeLabel, "読み込みエラー");
  EXPECT_TRUE(host.renders.empty());
}

TEST_F(LoaderFixture, LoadErrorInFullScreenHasNoMessageAndInTheSlideshowOnlyBlackens) {
  listFolder(photos.string(), {"gone.jpg"});
  host.fullScreen = true;
  // In full screen the error still sets the error size label but shows no message.
  EXPECT_FALSE(loader->ShowPhoto(1, 1));
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_EQ(host.sizeLabel, "読み込みエラー");

  host.fullScreen = false;
  host.slide = true;
  host.log.clear();
  host.sizeLabel.clear();
  EXPECT_FALSE(loader->ShowPhoto(1, 1));
  EXPECT_TRUE(prompter.shown.empty());
  // In the slideshow only these four calls happen: no busy or idle, no labels and no repaint.
  EXPECT_EQ(host.log, (std::vector<std::string>{"reshow tag", "black", "take down tag", "hover"}));
}

TEST_F(LoaderFixture, MemberNamesThatClimbOutOfTempAreNeverWritten) {
  const std::string zip = (dir.path() / "evil.zip").string();
  // Member names that step up out of their folder; extracted naively under temp (dir/data/Temp),
  // ../evil.jpg would land at dir/data/evil.jpg.
  test::writeZip(zip, {{"../evil.jpg", jpeg(4, 4)}, {"a/../../evil2.jpg", jpeg(4, 4)}});
  // The archive location names the archive with the inner folder "../".
  ASSERT_EQ(splitArchivePath(zip + "/..").archiveFile, zip);
  ASSERT_EQ(splitArchivePath(zip + "/..").innerFolder, "../");
  listFolder(zip + "/..", {"evil.jpg"});
  EXPECT_FALSE(loader->ShowPhoto(1, 1));
  listFolder(zip + "/a/../..", {"evil2.jpg"});
  EXPECT_FALSE(loader->ShowPhoto(1, 1));
  // Checks where the climbing names would resolve from temp and from the test root; none may
  // exist, and temp stays empty.
  EXPECT_FALSE(fs::exists(dir.path() / "data" / "evil.jpg"));
  EXPECT_FALSE(fs::exists(dir.path() / "evil2.jpg"));
  EXPECT_FALSE(fs::exists(dir.path() / "data" / "evil2.jpg"));
  EXPECT_TRUE(tempIsEmpty());
  EXPECT_TRUE(list.entry(1).unreadable);
}

TEST_F(LoaderFixture, LumikaFormatFileShowsItsSourceAndAMissingSourceIsALoadErrorWithoutMessage) {
  dir.write("photos/IMG_2.jpg", jpeg(10, 10));
  // IMG_2_jpg-001.lmk names IMG_2.jpg as its source, splitting at the last underscore and keeping
  // -001 in the label's extension.
  dir.write("photos/IMG_2_jpg-001.lmk", "x\r\n");
  dir.write("photos/lost_jpg.lmk", "x\r\n");
  listFolder(photos.string(), {"IMG_2_jpg-001.lmk", "lost_jpg.lmk"});
  ASSERT_TRUE(loader->ShowPhoto(1, 1));
  EXPECT_EQ(host.labels, (FileNameLabels{"IMG_2", "jpg-001.lmk", "IMG_2_jpg-001.lmk"}));
  EXPECT_EQ(host.renders.back().sourceWidth, 10);
  EXPECT_EQ(loader->displayedPhoto().fileName, "IMG_2_jpg-001.lmk");

  // lost_jpg.lmk names lost.jpg, which does not exist: the show fails and the entry is marked,
  // with no prompter message.
  EXPECT_FALSE(loader->ShowPhoto(2, 1));
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_TRUE(list.entry(2).unreadable);
  EXPECT_EQ(host.sizeLabel, "読み込みエラー");
}

// Records what the user would be asked about a missing source.
struct RecordingSourceMissing : LmkSourceMissing {
  // Records the lmk path, the expected source path and the list name, and returns false.
  bool sourceMissing(const std::string& lmkFile, const std::string& sourceFile,
                     const std::string& name) override {
    calls.push_back({lmkFile, sourceFile, name});
    return false;
  }
  std::vector<std::array<std::string, 3>> calls;
};

TEST_F(LoaderFixture, MissingSourceIsAskedAboutOnlyInTheSingleViewAfterTheLoadError) {
  dir.write("photos/lost_jpg-002.lmk", "x\r\n");
  listFolder(photos.string(), {"lost_jpg-002.lmk", "gone_jpg.lmk"});
  RecordingSourceMissing missing;
  loader->setLmkSourceMissing(&missing);
  EXPECT_FALSE(loader->ShowPhoto(1, 1));
  EXPECT_EQ(host.sizeLabel, "読み込みエラー");
  // Asked once, after the error size label is set, with the lmk path, the source path
  // photos/lost.jpg derived from its name, and the bare list name.
  ASSERT_EQ(missing.calls.size(), 1u);
  EXPECT_EQ(missing.calls[0][0], (photos / "lost_jpg-002.lmk").string());
  EXPECT_EQ(missing.calls[0][1], (photos / "lost.jpg").string());
  EXPECT_EQ(missing.calls[0][2], "lost_jpg-002.lmk");
  // A Lumika-format file that has gone itself, or panorama mode: only the load error.
  EXPECT_FALSE(loader->ShowPhoto(2, 1));
  host.mode = 1;
  loader->ShowPhoto(1, 1);
  EXPECT_EQ(missing.calls.size(), 1u);
  EXPECT_TRUE(prompter.shown.empty());
  // Cleared because missing is a local that goes away before the fixture's loader does.
  loader->setLmkSourceMissing(nullptr);
}

struct PanoramaCase {
  const char* name;
  // mode is the host's panorama mode, index the list index passed to ShowPhoto, and direction +1
  // or -1.
  int mode, index, direction;
  // (panel, x, y, photo name) of each render, in order
  std::vector<std::tuple<int, int, int, std::string>> renders;
};

TEST_F(LoaderFixture, PanoramaPanelsStepAndPlaceAsTheModeSays) {
  for (const char* n : {"1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg"})
    dir.write(std::string("photos/") + n, jpeg(8, 6));
  // With the 640x480 view, panels are 320 wide; modes 1 and 2 use two full-height panels, mode 2
  // swapping their x, and mode 3 a 2x2 grid of height 240. Direction -1 fills from the last panel
  // backward, e.g. mode 3 from index 5 puts 5.jpg in panel 4 down to 2.jpg in panel 1; past the
  // list's end the remaining panels get nothing.
  const PanoramaCase cases[] = {
      {"two photos", 1, 2, 1, {{1, 0, 0, "2.jpg"}, {2, 320, 0, "3.jpg"}}},
      {"two photos, right to left", 1, 2, -1, {{2, 320, 0, "2.jpg"}, {1, 0, 0, "1.jpg"}}},
      {"reversed two photos", 2, 2, 1, {{1, 320, 0, "2.jpg"}, {2, 0, 0, "3.jpg"}}},
      {"four photos",
       3,
       1,
       1,
       {{1, 0, 0, "1.jpg"}, {2, 320, 0, "2.jpg"}, {3, 0, 240, "3.jpg"}, {4, 320, 240, "4.jpg"}}},
      {"four photos, right to left",
       3,
       5,
       -1,
       {{4, 320, 240, "5.jpg"}, {3, 0, 240, "4.jpg"}, {2, 320, 0, "3.jpg"}, {1, 0, 0, "2.jpg"}}},
      {"last photo: the next panel stays black", 1, 5, 1, {{1, 0, 0, "5.jpg"}}},
      {"four photos from the fourth", 3, 4, 1, {{1, 0, 0, "4.jpg"}, {2, 320, 0, "5.jpg"}}},
  };
  for (const PanoramaCase& c : cases) {
    SCOPED_TRACE(c.name);
    listFolder(photos.string(), {"1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg"}, c.index);
    host.mode = c.mode;
    host.renders.clear();
    host.log.clear();
    ASSERT_TRUE(loader->ShowPhoto(c.index, c.direction));
    ASSERT_EQ(host.renders.size(), c.renders.size());
    const int ph = c.mode == 3 ? 240 : 480;
    for (size_t i = 0; i < c.renders.size(); ++i) {
      const auto& [panel, x, y, name] = c.renders[i];
      EXPECT_EQ(host.renders[i].placement, (PanelPlacement{panel, x, y, 320, ph})) << i;
      EXPECT_EQ(host.renders[i].photo.fileName, name) << i;
      // panelStore is indexed by panel number, each slot holding the photo drawn there.
      EXPECT_EQ(loader->panelStore()[static_cast<size_t>(panel)].fileName, name);
    }
    for (int p = 1; p <= 4; ++p) {
      bool rendered = false;
      for (const auto& r : c.renders) rendered = rendered || std::get<0>(r) == p;
      if (!rendered) {
        // Panels not rendered in this case must hold an empty name, so each show clears the slots
        // left by the previous case.
        EXPECT_EQ(loader->panelStore()[static_cast<size_t>(p)].fileName, "") << p;
      }
    }
    // No information in panorama mode; the name label says so; the view was blackened first.
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "info"), 0);
    EXPECT_EQ(host.labels.name, "【パノラマ】");
    // Comments are hidden and then the whole view blackened before any panel renders.
    EXPECT_EQ(host.log[2], "hide comments");
    EXPECT_EQ(host.log[3], "black");
    EXPECT_EQ(loader->displayedPhoto().fileName, loader->panelStore()[1].fileName);
  }

  // A redraw takes the panels from the store, leaving the empty ones black.
  host.renders.clear();
  // Index 0 redraws from the store: after the last case it holds 4.jpg and 5.jpg in panels 1 and
  // 2, and panels 3 and 4 stay black.
  ASSERT_TRUE(loader->ShowPhoto(0, 1));
  ASSERT_EQ(host.renders.size(), 2u);
  EXPECT_EQ(host.renders[0].photo.fileName, "4.jpg");
  EXPECT_EQ(host.renders[1].photo.fileName, "5.jpg");
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(LoaderFixture, PanoramaFailureStopsAndKeepsTheFirstPanelAsDisplayed) {
  dir.write("photos/1.jpg", jpeg(8, 6));
  // 3.jpg is never written, and the show never reaches it because it stops at 2.jpg.
  dir.write("photos/2.jpg", "broken");
  listFolder(photos.string(), {"1.jpg", "2.jpg", "3.jpg"});
  host.mode = 3;
  EXPECT_FALSE(loader->ShowPhoto(1, 1));
  // Only panel 1 is rendered; stopping at 2.jpg leaves entry 3 unmarked.
  EXPECT_EQ(host.renders.size(), 1u);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].lines, loadErrorLines("2.jpg"));
  EXPECT_TRUE(list.entry(2).unreadable);
  EXPECT_FALSE(list.entry(3).unreadable);
  EXPECT_EQ(loader->displayedPhoto().fileName, "1.jpg");
}

}  // namespace
}  // namespace lumika
