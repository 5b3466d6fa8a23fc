#include "core/viewing/save_displayed.h"

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "../library/zip_fixture.h"
#include "core/library/exif_segment.h"
#include "core/viewing/bmp_reader.h"
#include "core/viewing/jpeg_decoder.h"
#include "support/exif_fixture.h"
#include "support/file_permissions.h"
#include "support/jpeg_fixture.h"
#include "support/saved_exif.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;

// The window's side of the command: a view of given pixels and state, and scripted dialogs.
class FakeHost : public SaveDisplayedHost {
 public:
  bool runSaveForm(SaveOptions& working) override {
    formShownWith = working;
    if (!formAnswer) return false;
    working = *formAnswer;
    return true;
  }
  void saveSettings() override { ++settingsSaved; }
  bool fastMode() override { return fast; }
  void renderForSave(bool highQuality) override { renders.push_back(highQuality); }
  SaveViewState viewState() override { return state; }
  const Bitmap& viewPicture() override { return view; }
  std::vector<ShownComment> shownComments() override { return comments; }
  bool wholeZoomedPicture(Bitmap& out) override {
    out = zoomImage;
    return !out.empty();
  }
  std::optional<std::string> askSaveFileName(const SaveDialogRequest& request) override {
    requests.push_back(request);
    return chosen;
  }
  void setBusy(bool busy) override { busyDepth += busy ? 1 : -1; }
  void repaint() override { ++repaints; }
  void showErrorBox(const std::string& text) override { errors.push_back(text); }

  std::optional<SaveOptions> formAnswer = SaveOptions{};
  SaveOptions formShownWith;
  int settingsSaved = 0;
  bool fast = false;
  std::vector<bool> renders;
  SaveViewState state;
  Bitmap view;
  Bitmap zoomImage;
  std::vector<ShownComment> comments;
  std::optional<std::string> chosen;
  std::vector<SaveDialogRequest> requests;
  int busyDepth = 0;
  int repaints = 0;
  std::vector<std::string> errors;
};

void putFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// The names in a folder, for checking that nothing is left behind.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class SaveDisplayedTest : public ::testing::Test {
 protected:
  SaveDisplayedTest() {
    fs::create_directories(photos.path());
    fs::create_directories(out.path());
    host.view = test::testPicture(800, 600);
    host.state = {800, 600, 0, false, 0, 0, {}};
    displayed.folder = photos.str();
    displayed.fileName = "IMG_0001.JPG";
  }

  // The displayed photo's file: a small JPEG with the camera's Exif block.
  void writePhoto(bool bigEndian, uint16_t orientation = 6) {
    test::JpegOptions o;
    o.exifTiff = test::cameraExifTiff(bigEndian, orientation, 4000, 3000);
    photos.write(displayed.fileName, test::makeJpeg(test::testPicture(40, 30), o));
  }

  SaveOutcome save(const std::string& name) {
    host.chosen = (out.path() / name).string();
    SaveCommand c{host, prompter, settings, displayed, temp.str(), lastFolder};
    return SaveDisplayedPhoto(c);
  }

  test::TempDir photos, out, temp;
  FakeHost host;
  test::ScriptedPrompter prompter;
  AppSettings settings;
  DisplayedPhoto displayed;
  std::string lastFolder = "/desktop";
};

// A 4000x3000 photo shown at 800x600, turned by its Exif Orientation, saved with its Exif
// block: an 800x600 JPEG whose block says 800x600 and Orientation 1, in either byte order.
TEST_F(SaveDisplayedTest, CarriesTheExifBlockWithTheSavedSizeAndNoTurn) {
  for (bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
    writePhoto(bigEndian);
    ASSERT_EQ(save("a_s.jpg"), SaveOutcome::kSaved);
    const std::string file = (out.path() / "a_s.jpg").string();
    Bitmap saved;
    ASSERT_TRUE(decodeJpeg(file, saved).ok());
    EXPECT_EQ(saved.width(), 800);
    EXPECT_EQ(saved.height(), 600);

    const test::SavedExif exif = test::readSavedExif(file);
    ASSERT_TRUE(exif.found);
    EXPECT_EQ(exif.littleEndian, !bigEndian);
    ASSERT_TRUE(exif.orientation && exif.pixelX && exif.pixelY);
    EXPECT_EQ(exif.orientation->type, 3);
    EXPECT_EQ(exif.orientation->count, 1u);
    EXPECT_EQ(exif.orientation->value, 1u);
    EXPECT_EQ(exif.pixelX->type, 4);  // a SHORT becomes a LONG
    EXPECT_EQ(exif.pixelX->value, 800u);
    EXPECT_EQ(exif.pixelY->value, 600u);
    // The block comes right after the start-of-image marker.
    const std::string bytes = test::readFile(file);
    EXPECT_EQ(bytes.substr(0, 4), "\xFF\xD8\xFF\xE1");

    if (test::exiftoolInstalled()) {
      EXPECT_EQ(test::exiftoolValue(file, "Orientation"), "1");
      EXPECT_EQ(test::exiftoolValue(file, "ExifImageWidth"), "800");
      EXPECT_EQ(test::exiftoolValue(file, "ExifImageHeight"), "600");
    }
  }
  EXPECT_TRUE(namesIn(temp.path()).empty()) << "the encoder's output is deleted";
  EXPECT_EQ(namesIn(out.path()), std::vector<std::string>{"a_s.jpg"});
}

TEST_F(SaveDisplayedTest, WritesAPlainJpegWhenNoExifBlockIsCarried) {
  struct Case {
    const char* what;
    std::string name;
    std::string bytes;
    bool attachExif;
  };
  test::JpegOptions withExif;
  withExif.exifTiff = test::cameraExifTiff(false, 6, 4000, 3000);
  const Case cases[] = {
      {"a JPEG without Exif", "p.jpg", test::makeJpeg(test::testPicture(40, 30)), true},
      {"a TIFF file", "p.tif", test::cameraExifTiff(false, 6, 40, 30), true},
      {"Exif not wanted", "p.jpg", test::makeJpeg(test::testPicture(40, 30), withExif), false},
      {"a photo that vanished", "gone.jpg", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    displayed.fileName = c.name;
    if (!c.bytes.empty()) photos.write(c.name, c.bytes);
    host.formAnswer->attachExif = c.attachExif;
    ASSERT_EQ(save("p_s.jpg"), SaveOutcome::kSaved);
    const std::string file = (out.path() / "p_s.jpg").string();
    EXPECT_FALSE(test::readSavedExif(file).found);
    Bitmap saved;
    EXPECT_TRUE(decodeJpeg(file, saved).ok());
    EXPECT_EQ(saved.width(), 800);
  }
}

// The quantisation tables show the quality the encoder was given: step x 5 + 50.
TEST_F(SaveDisplayedTest, EncodesAtTheQualityOfTheStep) {
  writePhoto(false);
  // The first value of the luminance table: the standard 16 scaled to the quality.
  const std::pair<int, int> cases[] = {{10, 1}, {8, 3}, {1, 14}};
  for (auto [step, firstValue] : cases) {
    SCOPED_TRACE(step);
    host.formAnswer->qualityStep = step;
    ASSERT_EQ(save("q.jpg"), SaveOutcome::kSaved);
    const std::string bytes = test::readFile(out.path() / "q.jpg");
    const size_t dqt = bytes.find("\xFF\xDB");
    ASSERT_NE(dqt, std::string::npos);
    // Marker, length, precision and table number, then the 64 values in zigzag order.
    EXPECT_EQ(static_cast<uint8_t>(bytes[dqt + 5]), firstValue);
    if (step == 10) {
      for (int k = 0; k < 64; ++k) ASSERT_EQ(static_cast<uint8_t>(bytes[dqt + 5 + k]), 1);
    }
  }
}

// A BMP holds exactly the view's pixels: the region without bars, or the whole view when the
// user keeps the bars.
TEST_F(SaveDisplayedTest, SavesTheViewsPixelsAsBmp) {
  writePhoto(false);
  host.formAnswer->format = 2;
  host.state.fit.leftMargin = 100;  // a 4:3 view of a 1:1 photo
  struct Case {
    int answer;  // to "cut the bars?"
    int left;
  };
  for (Case c : {Case{1, 100}, Case{2, 0}}) {
    SCOPED_TRACE(c.answer);
    prompter.answers = {c.answer};
    ASSERT_EQ(save("v.bmp"), SaveOutcome::kSaved);
    ASSERT_EQ(prompter.shown.back().lines.front(),
              "画像に非表示部分（縦横比の関係でできた黒い部分）");
    Bitmap saved;
    ASSERT_TRUE(readBmp((out.path() / "v.bmp").string(), saved).ok());
    ASSERT_EQ(saved.width(), 800 - 2 * c.left);
    ASSERT_EQ(saved.height(), 600);
    for (int y = 0; y < 600; y += 7)
      for (int x = 0; x < saved.width(); x += 5)
        ASSERT_EQ(saved.pixel(x, y), host.view.pixel(x + c.left, y)) << x << "," << y;
  }
}

TEST_F(SaveDisplayedTest, SavesTheWholeMagnifiedPhotoWhenAsked) {
  writePhoto(false);
  host.formAnswer->format = 2;
  host.formAnswer->wholeZoomedPhoto = true;
  host.state.zoomed = true;
  host.state.zoomedWidth = 1200;
  host.state.zoomedHeight = 900;
  host.zoomImage = test::testPicture(1200, 900);
  ASSERT_EQ(save("z.bmp"), SaveOutcome::kSaved);
  EXPECT_TRUE(prompter.shown.empty()) << "no bar question";
  EXPECT_NE(host.requests.back().title.find("写真全体を保存"), std::string::npos);
  Bitmap saved;
  ASSERT_TRUE(readBmp((out.path() / "z.bmp").string(), saved).ok());
  EXPECT_TRUE(saved.samePixels(host.zoomImage));
}

// The comment images shown over the view go into the picture where the view shows them,
// moved inside the picture when the cut bars would cut them off.
TEST(SavedPicture, CarriesTheShownComments) {
  Bitmap view(100, 80);
  view.fill({10, 20, 30});
  QImage comment(20, 10, QImage::Format_RGB32);
  comment.fill(Qt::white);
  const SaveRegion whole{false, 0, 0, 100, 80};
  const SaveRegion cut{false, 0, 10, 100, 60};
  struct Case {
    SaveRegion region;
    QPoint at;        // in the view
    QPoint expected;  // in the picture
  };
  for (const Case& c : {Case{whole, {30, 70}, {30, 70}}, Case{cut, {30, 70}, {30, 50}},
                        Case{cut, {30, 0}, {30, 0}}}) {
    const Bitmap p = savedPicture(view, c.region, {{c.at.x(), c.at.y(), comment}});
    ASSERT_EQ(p.height(), c.region.height);
    EXPECT_EQ(p.pixel(c.expected.x(), c.expected.y()), (Rgb{255, 255, 255}));
    EXPECT_EQ(p.pixel(c.expected.x() + 19, c.expected.y() + 9), (Rgb{255, 255, 255}));
    EXPECT_EQ(p.pixel(c.expected.x() - 1, c.expected.y()), (Rgb{10, 20, 30}));
  }
}

TEST_F(SaveDisplayedTest, AsksForHighQualityInFastModeAndGoesBack) {
  writePhoto(false);
  host.fast = true;
  for (int answer : {1, 2}) {
    host.renders.clear();
    prompter.answers = {answer};
    ASSERT_EQ(save("f.jpg"), SaveOutcome::kSaved);
    EXPECT_EQ(prompter.shown.back().lines.front(),
              "現在、写真が「高速モード」で表示されています。");
    const std::vector<bool> expected =
        answer == 1 ? std::vector<bool>{true, false} : std::vector<bool>{};
    EXPECT_EQ(host.renders, expected);
  }
  // Also when the save dialog is cancelled.
  host.renders.clear();
  prompter.answers = {1};
  host.chosen.reset();
  SaveCommand c{host, prompter, settings, displayed, temp.str(), lastFolder};
  EXPECT_EQ(SaveDisplayedPhoto(c), SaveOutcome::kNotSaved);
  EXPECT_EQ(host.renders, (std::vector<bool>{true, false}));
}

TEST_F(SaveDisplayedTest, KeepsTheOptionsOnlyWhenTheFormIsConfirmed) {
  writePhoto(false);
  SaveOptions chosen;
  chosen.format = 2;
  chosen.upperCaseExt = true;
  host.formAnswer = chosen;
  ASSERT_EQ(save("IMG_0001_S.BMP"), SaveOutcome::kSaved);
  EXPECT_EQ(settings.saveFormat, 2);
  EXPECT_EQ(settings.saveUpperCaseExt, 1);
  EXPECT_EQ(host.settingsSaved, 1);
  const SaveDialogRequest& r = host.requests.back();
  EXPECT_EQ(r.folder, "/desktop");
  EXPECT_EQ(r.proposedName, "IMG_0001_S.BMP");
  EXPECT_EQ(r.defaultExtension, "BMP");
  EXPECT_EQ(lastFolder, out.str()) << "the next save starts in this folder";

  host.formAnswer.reset();  // キャンセル
  host.requests.clear();
  EXPECT_EQ(save("x.jpg"), SaveOutcome::kNotSaved);
  EXPECT_TRUE(host.requests.empty());
  EXPECT_EQ(settings.saveFormat, 2);
  EXPECT_EQ(host.settingsSaved, 1);
  EXPECT_EQ(host.formShownWith.format, 2) << "the form starts from the settings";
}

// A stored format of 3 is shown as JPEG and written back as 1 when the form is confirmed as
// it stands; the save then goes ahead.
TEST_F(SaveDisplayedTest, AStoredFormatOfThreeBecomesJpeg) {
  writePhoto(false);
  settings.saveFormat = 3;
  host.formAnswer.reset();  // キャンセル: only the form's contents are looked at
  ASSERT_EQ(save("t_s.jpg"), SaveOutcome::kNotSaved);
  EXPECT_EQ(host.formShownWith.format, 1);
  EXPECT_EQ(settings.saveFormat, 3) << "nothing is stored on cancel";

  host.formAnswer = host.formShownWith;  // 決定
  ASSERT_EQ(save("t_s.jpg"), SaveOutcome::kSaved);
  EXPECT_EQ(settings.saveFormat, 1);
  EXPECT_EQ(host.settingsSaved, 1);
  Bitmap saved;
  EXPECT_TRUE(decodeJpeg((out.path() / "t_s.jpg").string(), saved).ok());
}

// The encoder writes into the destination's own temporary and nowhere else: not into Temp,
// and not into the working folder when Temp cannot be used, where a Vga.jpg of the user's
// stays as it was.
TEST_F(SaveDisplayedTest, WritesNoFileButTheDestination) {
  writePhoto(false);
  test::TempDir work;
  work.write("Vga.jpg", "the user's own");
  const fs::path before = fs::current_path();
  fs::current_path(work.path());
  struct Back {
    fs::path to;
    ~Back() { fs::current_path(to); }
  } back{before};
  const std::string underAFile = (work.path() / "Vga.jpg" / "Temp").string();
  for (const std::string& tempDir : {std::string(), underAFile, temp.str()}) {
    SCOPED_TRACE("Temp: " + tempDir);
    host.chosen = (out.path() / "a_s.jpg").string();
    SaveCommand c{host, prompter, settings, displayed, tempDir, lastFolder};
    ASSERT_EQ(SaveDisplayedPhoto(c), SaveOutcome::kSaved);
    EXPECT_EQ(test::readFile(work.path() / "Vga.jpg"), "the user's own");
    EXPECT_EQ(namesIn(work.path()), std::vector<std::string>{"Vga.jpg"});
    EXPECT_TRUE(namesIn(temp.path()).empty());
    EXPECT_EQ(namesIn(out.path()), std::vector<std::string>{"a_s.jpg"});
    EXPECT_TRUE(test::readSavedExif(*host.chosen).found);
    Bitmap saved;
    EXPECT_TRUE(decodeJpeg(*host.chosen, saved).ok());
  }
}

// Saves killed before their rename left temporaries beside the photos. The next save into
// the folder removes those of saved photos that are a minute old or more, and nothing else.
TEST_F(SaveDisplayedTest, RemovesTheStaleTemporariesOfEarlierSaves) {
  writePhoto(false);
  struct Case {
    const char* name;
    bool old;
    bool removed;
  };
  const Case cases[] = {
      {"a_s.jpg.tmp-Ab12Cd", true, true},      // of this very name
      {"b_s.BMP.tmp-xY34zW", true, true},      // of another photo
      {"a_s.jpg.tmp-Now123", false, false},    // a save under way
      {"notes.txt.tmp-Ab12Cd", true, false},   // not a photo the save writes
      {"c_s.jpg.tmp-Ab12C", true, false},      // not the name of a temporary
      {"c_s.jpg.tmp-Ab12C.", true, false},
  };
  const auto longAgo = fs::file_time_type::clock::now() - std::chrono::minutes(5);
  for (const Case& c : cases) {
    out.write(c.name, "partial");
    if (c.old) fs::last_write_time(out.path() / c.name, longAgo);
  }
  ASSERT_EQ(save("a_s.jpg"), SaveOutcome::kSaved);
  for (const Case& c : cases) EXPECT_EQ(fs::exists(out.path() / c.name), !c.removed) << c.name;
}

// A Lumika-format file stands for its source photo: the name proposed and the Exif block are
// the source's.
TEST_F(SaveDisplayedTest, TakesNameAndExifOfALumikaFormatFilesSource) {
  writePhoto(false);
  photos.write("IMG_0001_JPG-002.lmk", "");
  displayed.fileName = "IMG_0001_JPG-002.lmk";
  ASSERT_EQ(save("l.jpg"), SaveOutcome::kSaved);
  EXPECT_EQ(host.requests.back().proposedName, "IMG_0001_s.jpg");
  EXPECT_TRUE(test::readSavedExif((out.path() / "l.jpg").string()).found);
}

TEST_F(SaveDisplayedTest, NeverReplacesTheShownPhoto) {
  writePhoto(false);
  const std::string before = test::readFile(photos.path() / displayed.fileName);
  // The photo itself, and a link to it in the destination folder.
  fs::create_symlink(photos.path() / displayed.fileName, out.path() / "link.jpg");
  for (const fs::path& target :
       {photos.path() / displayed.fileName, out.path() / "link.jpg"}) {
    host.chosen = target.string();
    SaveCommand c{host, prompter, settings, displayed, temp.str(), lastFolder};
    EXPECT_EQ(SaveDisplayedPhoto(c), SaveOutcome::kNotSaved);
    EXPECT_EQ(prompter.shown.back().lines, sameAsShownPhotoLines());
  }
  EXPECT_EQ(test::readFile(photos.path() / displayed.fileName), before);
}

// A destination that cannot be written: the error box, no file and no temporary left.
TEST_F(SaveDisplayedTest, AFailedWriteLeavesNothing) {
  writePhoto(false);
  // A folder that vanished.
  host.chosen = (out.path() / "gone" / "a.jpg").string();
  SaveCommand c{host, prompter, settings, displayed, temp.str(), lastFolder};
  EXPECT_EQ(SaveDisplayedPhoto(c), SaveOutcome::kFailed);
  ASSERT_EQ(host.errors.size(), 1u);
  EXPECT_NE(host.errors[0].find("a.jpg"), std::string::npos);
  EXPECT_EQ(host.busyDepth, 0);

  // A read-only folder, with an older file of the name that must survive.
  const fs::path locked = out.path() / "locked";
  fs::create_directories(locked);
  putFile(locked / "a.jpg", "old");
  fs::permissions(out.path(), fs::perms::all, fs::perm_options::add);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  fs::permissions(temp.path(), fs::perms::all, fs::perm_options::add);
  fs::permissions(photos.path(), fs::perms::all, fs::perm_options::add);
  fs::permissions(photos.path() / displayed.fileName, fs::perms::all, fs::perm_options::add);
  SaveOutcome outcome = SaveOutcome::kSaved;
  ASSERT_TRUE(test::runWithFilePermissions([&] {
    host.chosen = (locked / "a.jpg").string();
    SaveCommand locked{host, prompter, settings, displayed, temp.str(), lastFolder};
    outcome = SaveDisplayedPhoto(locked);
  }));
  EXPECT_EQ(outcome, SaveOutcome::kFailed);
  EXPECT_EQ(host.errors.size(), 2u);
  EXPECT_EQ(test::readFile(locked / "a.jpg"), "old");
  EXPECT_EQ(namesIn(locked), std::vector<std::string>{"a.jpg"});
  EXPECT_TRUE(namesIn(temp.path()).empty());
  fs::permissions(locked, fs::perms::owner_all);
}

// A full disk: a tmpfs too small for the picture (root only; skipped otherwise).
TEST_F(SaveDisplayedTest, AFullDiskLeavesNoFile) {
  writePhoto(false);
  const fs::path small = out.path() / "small";
  fs::create_directories(small);
  if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here (needs root): " << std::strerror(errno);
  struct Unmount {
    std::string at;
    ~Unmount() { ::umount(at.c_str()); }
  } unmount{small.string()};
  putFile(small / "a.bmp", "old");
  host.formAnswer->format = 2;  // 1.4 MB
  host.chosen = (small / "a.bmp").string();
  SaveCommand c{host, prompter, settings, displayed, temp.str(), lastFolder};
  EXPECT_EQ(SaveDisplayedPhoto(c), SaveOutcome::kFailed);
  ASSERT_EQ(host.errors.size(), 1u);
  EXPECT_NE(host.errors[0].find(std::strerror(ENOSPC)), std::string::npos) << host.errors[0];
  EXPECT_EQ(namesIn(small), std::vector<std::string>{"a.bmp"});
  EXPECT_EQ(test::readFile(small / "a.bmp"), "old");
}

// A photo shown from a ZIP archive: its Exif block is read from the member; a member that
// cannot be read gives a plain JPEG.
TEST_F(SaveDisplayedTest, ReadsTheExifBlockOfAnArchiveMember) {
  test::JpegOptions o;
  o.exifTiff = test::cameraExifTiff(false, 8, 4000, 3000);
  const std::string zip = (photos.path() / "album.zip").string();
  test::writeZip(zip, {{"in/IMG_0002.JPG", test::makeJpeg(test::testPicture(40, 30), o)}});
  displayed.folder = zip + "/in";
  for (const char* member : {"IMG_0002.JPG", "missing.jpg"}) {
    SCOPED_TRACE(member);
    displayed.fileName = member;
    ASSERT_EQ(save("m.jpg"), SaveOutcome::kSaved);
    const test::SavedExif exif = test::readSavedExif((out.path() / "m.jpg").string());
    EXPECT_EQ(exif.found, std::string(member) == "IMG_0002.JPG");
    if (exif.found) {
      EXPECT_EQ(exif.pixelX->value, 800u);
    }
    // The member was extracted below Temp with its inner folder; the file is gone again.
    for (const auto& e : fs::recursive_directory_iterator(temp.path()))
      EXPECT_FALSE(e.is_regular_file()) << e.path();
  }
}

}  // namespace
}  // namespace lumika
