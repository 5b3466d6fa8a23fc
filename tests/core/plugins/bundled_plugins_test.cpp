// The bundled plug-ins read real files made by the formats' own tools, through the whole
// loader, and give the pixels that the libraries' own decoders give.
#include <gtest/gtest.h>

#include <QImage>
#include <QTransform>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/library/photo_extensions.h"
#include "core/plugins/spis.h"
#include "core/thumbs/thumbnail_maker.h"
#include "core/thumbs/thumbs_fixture.h"
#include "core/viewing/photo_decoder.h"
#include "support/plugin_folder.h"

namespace lumika {
namespace {

bool haveTool(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

bool run(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// A picture with colour everywhere: smooth ramps and a few hard edges.
QImage sourcePicture(int w, int h) {
  QImage image(w, h, QImage::Format_RGB888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.setPixelColor(
          x, y, QColor(x * 255 / (w - 1), y * 255 / (h - 1), (x / 8 + y / 8) % 2 ? 200 : 40));
  return image;
}

int maxDifference(const Bitmap& a, const Bitmap& b) {
  if (a.width() != b.width() || a.height() != b.height()) return 1000;
  int most = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width() * 3; ++x)
      most = std::max(most, std::abs(a.row(y)[x] - b.row(y)[x]));
  return most;
}

// RGBA bytes composed over black as the plug-ins do it.
Bitmap overBlack(const QImage& rgba) {
  const QImage im = rgba.convertToFormat(QImage::Format_RGBA8888);
  Bitmap out(im.width(), im.height());
  for (int y = 0; y < im.height(); ++y) {
    const uchar* s = im.constScanLine(y);
    for (int x = 0; x < im.width(); ++x, s += 4) {
      auto over = [&](int c) { return static_cast<uint8_t>((c * s[3] + 127) / 255); };
      out.setPixel(x, y, {over(s[0]), over(s[1]), over(s[2])});
    }
  }
  return out;
}

class BundledPlugins : public ::testing::Test {
 protected:
  void SetUp() override {
    spis_ = std::make_unique<TSPIs>(SpiFolders{"", dir_.str(), test::bundledPluginDir()});
    spis_->SearchPlugins("*.spi");
    source_ = (dir_.path() / "source.png").string();
    ASSERT_TRUE(sourcePicture(67, 41).save(QString::fromStdString(source_), "PNG"));
  }
  std::string file(const std::string& name) const { return (dir_.path() / name).string(); }
  // The photo through the whole loader.
  Bitmap load(const std::string& path) const {
    Bitmap b;
    const DecodeResult r = decodePhoto(path, PhotoExtensions(spis_.get()), b);
    EXPECT_TRUE(r.ok()) << path << ": " << r.error;
    return b;
  }
  static Bitmap readReference(const std::string& path) {
    QImage image(QString::fromStdString(path));
    EXPECT_FALSE(image.isNull()) << path;
    return Bitmap::fromImage(image);
  }

  test::TempDir dir_;
  std::unique_ptr<TSPIs> spis_;
  std::string source_;
};

TEST_F(BundledPlugins, AllEightLoadAndAddTheirExtensions) {
  std::vector<std::string> names;
  for (int i = 0; i < spis_->count(); ++i) {
    names.push_back(std::filesystem::path(spis_->plugin(i).FileName()).filename().string());
    EXPECT_EQ(spis_->plugin(i).kind(), SpiKind::kImport);
    EXPECT_TRUE(spis_->plugin(i).threadSafe());
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{"ifavif.spi", "ifgif.spi", "ifheif.spi", "ifjxl.spi",
                                      "ifpng.spi", "ifraw.spi", "iftiff.spi", "ifwebp.spi"}));
  const PhotoExtensions table(spis_.get());
  for (const char* name :
       {"a.png", "a.GIF", "a.webp", "a.heic", "a.heif", "a.avif", "a.jxl", "a.tif", "a.TIFF"})
    EXPECT_TRUE(table.isPhoto(name)) << name;
  // The program's own plug-ins leave the built-in decoders on.
  EXPECT_FALSE(table.pluginTif());
  EXPECT_FALSE(table.pluginJpg());
  EXPECT_FALSE(table.pluginBmp());
}

struct Format {
  const char* name;
  const char* tool;       // makes the file from the source picture
  const char* encode;     // {in} source, {out} the photo
  const char* refTool;    // the library's own decoder
  const char* reference;  // {in} the photo, {out} a PNG or PPM the test reads
};

std::string fill(std::string text, const std::string& in, const std::string& out) {
  text.replace(text.find("{in}"), 4, in);
  text.replace(text.find("{out}"), 5, out);
  return text;
}

TEST_F(BundledPlugins, EachFormatGivesTheLibrarysOwnPixels) {
  const Format formats[] = {
      {"png", "convert", "convert {in} {out}", "convert", "convert {in} {out}"},
      {"gif", "convert", "convert {in} -colors 50 {out}", "convert", "convert {in}[0] {out}"},
      {"webp", "cwebp", "cwebp -q 90 {in} -o {out}", "dwebp", "dwebp {in} -ppm -o {out}"},
      {"heic", "convert", "convert {in} -quality 90 {out}", "heif-convert",
       "heif-convert {in} {out}"},
      {"jxl", "cjxl", "cjxl {in} {out} -d 1", "djxl", "djxl {in} {out}"},
  };
  for (const Format& f : formats) {
    SCOPED_TRACE(f.name);
    if (!haveTool(f.tool) || !haveTool(f.refTool)) {
      ADD_FAILURE() << "missing " << f.tool << " or " << f.refTool << " (scripts/install-deps.sh)";
      continue;
    }
    const std::string photo = file(std::string("photo.") + f.name);
    const std::string reference = file(std::string("reference-") + f.name +
                                       (f.name == std::string("webp") ? ".ppm" : ".png"));
    ASSERT_TRUE(run(fill(f.encode, source_, photo)));
    ASSERT_TRUE(run(fill(f.reference, photo, reference)));
    EXPECT_EQ(maxDifference(load(photo), readReference(reference)), 0);
  }
}

// AVIF files made by libavif's avifenc in several depths, chroma layouts and transforms; the
// reference is libavif's own decode, avifdec taken down to 8 bits, with alpha composed over
// black and the file's crop, rotation and mirror applied here (avifdec writes the picture as
// coded).
TEST_F(BundledPlugins, AvifGivesLibavifsOwnPixels) {
  for (const char* tool : {"avifenc", "avifdec"})
    if (!haveTool(tool)) GTEST_SKIP() << "missing " << tool << " (scripts/install-deps.sh)";
  QImage rgba(40, 30, QImage::Format_RGBA8888);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) rgba.setPixelColor(x, y, QColor(250, 120, x * 6, y * 8));
  const std::string alphaPng = file("alpha.png");
  ASSERT_TRUE(rgba.save(QString::fromStdString(alphaPng), "PNG"));
  struct Case {
    const char* name;
    const char* options;  // for avifenc
    bool alpha;
    int width, height;  // as shown
    QRect crop;         // of the picture as coded; empty for none
    int quarterTurns;   // anticlockwise
    int mirror;         // -1 none, 0 top and bottom, 1 left and right
    bool macBinary;     // 128 bytes before the file
  } cases[] = {
      {"8-bit 4:2:0", "", false, 67, 41, {}, 0, -1, false},
      {"10-bit", "-d 10", false, 67, 41, {}, 0, -1, false},
      {"12-bit 4:4:4", "-d 12 -y 444", false, 67, 41, {}, 0, -1, false},
      {"grey", "-y 400", false, 67, 41, {}, 0, -1, false},
      {"limited range", "-r limited", false, 67, 41, {}, 0, -1, false},
      {"alpha", "", true, 40, 30, {}, 0, -1, false},
      {"alpha 10-bit", "-d 10", true, 40, 30, {}, 0, -1, false},
      {"quarter turn", "--irot 1", false, 41, 67, {}, 1, -1, false},
      {"half turn", "--irot 2", false, 67, 41, {}, 2, -1, false},
      {"three quarters", "--irot 3", false, 41, 67, {}, 3, -1, false},
      {"mirror top and bottom", "--imir 0", false, 67, 41, {}, 0, 0, false},
      {"turn and mirror left and right", "--irot 1 --imir 1", false, 41, 67, {}, 1, 1, false},
      {"alpha turned", "--irot 3", true, 30, 40, {}, 3, -1, false},
      {"crop", "--crop 4,6,40,30", false, 40, 30, {4, 6, 40, 30}, 0, -1, false},
      {"crop and turn", "--crop 4,6,40,30 --irot 1", false, 30, 40, {4, 6, 40, 30}, 1, -1,
       false},
      {"MacBinary head", "", false, 67, 41, {}, 0, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string name = c.name;
    std::replace(name.begin(), name.end(), ' ', '-');
    const std::string coded = file(name + ".coded.avif"), photo = file(name + ".avif");
    const std::string reference = file(name + ".reference.png");
    ASSERT_TRUE(run(std::string("avifenc ") + c.options + " " + (c.alpha ? alphaPng : source_) +
                    " " + coded));
    ASSERT_TRUE(run("avifdec -d 8 " + coded + " " + reference));
    dir_.write(name + ".avif",
               (c.macBinary ? std::string(128, '\0') : std::string()) + test::readFile(coded));
    QImage expected(QString::fromStdString(reference));
    ASSERT_FALSE(expected.isNull());
    if (!c.crop.isEmpty()) expected = expected.copy(c.crop);
    if (c.quarterTurns) expected = expected.transformed(QTransform().rotate(-90 * c.quarterTurns));
    if (c.mirror >= 0) expected = expected.mirrored(c.mirror == 1, c.mirror == 0);
    const Bitmap shown = load(photo);
    EXPECT_EQ(shown.width(), c.width);
    EXPECT_EQ(shown.height(), c.height);
    EXPECT_EQ(maxDifference(shown, c.alpha ? overBlack(expected) : Bitmap::fromImage(expected)), 0);
  }
}

TEST_F(BundledPlugins, AlphaIsComposedOverBlack) {
  if (!haveTool("convert")) GTEST_FAIL() << "missing convert";
  QImage rgba(40, 30, QImage::Format_RGBA8888);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) rgba.setPixelColor(x, y, QColor(250, 120, x * 6, y * 8));
  const std::string png = file("alpha.png");
  ASSERT_TRUE(rgba.save(QString::fromStdString(png), "PNG"));
  EXPECT_EQ(maxDifference(load(png), overBlack(rgba)), 0);
  // The same through WebP, losslessly.
  const std::string webp = file("alpha.webp");
  ASSERT_TRUE(run("cwebp -lossless -exact " + png + " -o " + webp));
  EXPECT_EQ(maxDifference(load(webp), overBlack(rgba)), 0);
  // And through JPEG XL, losslessly.
  const std::string jxl = file("alpha.jxl");
  ASSERT_TRUE(run("cjxl -d 0 " + png + " " + jxl));
  EXPECT_EQ(maxDifference(load(jxl), overBlack(rgba)), 0);
}

TEST_F(BundledPlugins, AGifFrameSitsOnABlackScreen) {
  if (!haveTool("convert")) GTEST_FAIL() << "missing convert";
  // A 30 x 20 blue frame at (7, 5) of a 50 x 40 screen, with one transparent pixel.
  const std::string gif = file("frame.gif");
  ASSERT_TRUE(run("convert -size 30x20 xc:blue -fill red -draw 'point 3,3' -transparent red "
                  "-repage 50x40+7+5 " +
                  gif));
  Bitmap expected(50, 40);
  expected.fill({0, 0, 0});
  expected.fillRect(7, 5, 30, 20, {0, 0, 255});
  expected.setPixel(10, 8, {0, 0, 0});
  EXPECT_EQ(maxDifference(load(gif), expected), 0);
}

TEST_F(BundledPlugins, BrokenFilesFailWithoutHarm) {
  ASSERT_TRUE(run(fill("convert {in} {out}", source_, file("whole.png"))));
  const std::string whole = test::readFile(file("whole.png"));
  for (const char* ext : {"png", "gif", "webp", "heic", "avif", "jxl"}) {
    SCOPED_TRACE(ext);
    // A header the plug-in recognises, then too little or garbage.
    std::string head;
    if (std::string(ext) == "png") head = whole.substr(0, 40);
    if (std::string(ext) == "gif") head = "GIF89a\x40\x00\x40\x00";
    if (std::string(ext) == "webp") head = std::string("RIFF\x40\x00\x00\x00WEBPVP8 ", 16);
    if (std::string(ext) == "heic")
      head = std::string(
          "\0\0\0\x18"
          "ftypheic\0\0\0\0mif1heic",
          24);
    if (std::string(ext) == "avif")
      head = std::string(
          "\0\0\0\x18"
          "ftypavif\0\0\0\0mif1avif",
          24);
    if (std::string(ext) == "jxl") head = "\xFF\x0A\xFF\x07";
    const std::string path =
        dir_.write(std::string("broken.") + ext, head + std::string(100, '\x55')).string();
    Bitmap b;
    EXPECT_EQ(decodePhoto(path, PhotoExtensions(spis_.get()), b).error,
              "Susie Plugins could not decode");
  }
}

// TIFF files in every compression and colour model, made by ImageMagick and libtiff's tiffcp. The
// reference is libtiff's own conversion, tiff2rgba, with the alpha dropped from its associated
// alpha result: the colour over black.
class BundledTiff : public BundledPlugins {
 protected:
  void SetUp() override {
    BundledPlugins::SetUp();
    if (HasFatalFailure()) return;
    for (const char* tool : {"convert", "tiffcp", "tiff2rgba"})
      if (!haveTool(tool)) GTEST_SKIP() << "missing " << tool << " (scripts/install-deps.sh)";
    QImage rgba(40, 30, QImage::Format_RGBA8888);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) rgba.setPixelColor(x, y, QColor(250, 120, x * 6, y * 8));
    rgba_ = rgba;
    ASSERT_TRUE(rgba.save(QString::fromStdString(file("rgba.png")), "PNG"));
    ASSERT_TRUE(make("convert {png} -compress none {base}"));
    ASSERT_TRUE(make("convert {png} -monochrome -depth 1 -compress none {mono}"));
  }
  // Runs a command with {png} (the source picture), {rgba} (a picture with alpha), {base} (it as
  // an uncompressed 8-bit RGB TIFF), {mono} (a bilevel TIFF) and {out} filled in.
  bool make(std::string command, const std::string& out = "") const {
    const std::pair<const char*, std::string> names[] = {{"{png}", source_},
                                                         {"{rgba}", file("rgba.png")},
                                                         {"{base}", file("base.tif")},
                                                         {"{mono}", file("mono.tif")},
                                                         {"{out}", out}};
    for (const auto& [name, value] : names)
      for (size_t at; (at = command.find(name)) != std::string::npos;)
        command.replace(at, std::strlen(name), value);
    return run("(" + command + ")");
  }
  Bitmap tiff2rgba(const std::string& photo) const {
    const std::string rgb = photo + ".rgb.tif", ppm = photo + ".ppm";
    EXPECT_TRUE(run("tiff2rgba -c none -n " + photo + " " + rgb));
    EXPECT_TRUE(run("convert " + rgb + "[0] " + ppm));
    return readReference(ppm);
  }

  QImage rgba_;
};

TEST_F(BundledTiff, EveryKindGivesLibtiffsOwnPixels) {
  struct Case {
    const char* name;
    const char* make;
    int width, height;
  } cases[] = {
      {"lzw", "tiffcp -c lzw {base} {out}", 67, 41},
      {"deflate", "tiffcp -c zip {base} {out}", 67, 41},
      {"packbits", "tiffcp -c packbits {base} {out}", 67, 41},
      {"jpeg", "tiffcp -c jpeg -r 16 {base} {out}", 67, 41},
      {"g3", "tiffcp -c g3 {mono} {out}", 67, 41},
      {"g4", "tiffcp -c g4 {mono} {out}", 67, 41},
      {"tiles", "tiffcp -t -w 16 -l 16 -c zip {base} {out}", 67, 41},
      {"planes", "tiffcp -p separate -c lzw {base} {out}", 67, 41},
      {"bigtiff", "tiffcp -8 -c lzw {base} {out}", 67, 41},
      {"16 bits", "convert -size 67x41 gradient:#0a1b2c-#f0e1d2 -depth 16 -compress zip {out}", 67,
       41},
      {"cmyk", "convert {png} -colorspace CMYK -compress lzw {out}", 67, 41},
      {"palette", "convert {png} -colors 50 -type Palette -compress lzw {out}", 67, 41},
      {"unassociated alpha", "convert {rgba} -compress lzw {out}", 40, 30},
      {"associated alpha", "convert {rgba} -define tiff:alpha=associated -compress lzw {out}", 40,
       30},
      {"bottom-up rows", "convert {png} -orient bottom-left -compress lzw {out}", 67, 41},
      {"two pages", "convert {png} {rgba} -compress lzw {out}", 67, 41},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string name = c.name;
    std::replace(name.begin(), name.end(), ' ', '-');
    const std::string photo = file(name + ".tif");
    ASSERT_TRUE(make(c.make, photo));
    const Bitmap shown = load(photo);
    EXPECT_EQ(shown.width(), c.width);
    EXPECT_EQ(shown.height(), c.height);
    EXPECT_EQ(maxDifference(shown, tiff2rgba(photo)), 0);
  }
}

TEST_F(BundledTiff, UnassociatedAlphaIsComposedOverBlack) {
  const std::string photo = file("alpha.tif");
  ASSERT_TRUE(make("convert {rgba} -compress lzw {out}", photo));
  EXPECT_EQ(maxDifference(load(photo), overBlack(rgba_)), 0);
}

TEST_F(BundledTiff, AMacBinaryHeadIsReadOver) {
  const std::string plain = file("plain.tif"), photo = file("macbinary.tif");
  // The own reader cannot read it; the plug-in finds the TIFF at offset 128.
  ASSERT_TRUE(make("tiffcp -c lzw {base} {out}", plain));
  dir_.write("macbinary.tif", std::string(128, '\0') + test::readFile(plain));
  EXPECT_EQ(maxDifference(load(photo), tiff2rgba(plain)), 0);
}

TEST_F(BundledTiff, TheOwnReaderReadsUncompressedFilesFirst) {
  // 16-bit samples: the own reader keeps their upper byte where libtiff rounds, so the pixels
  // tell which of the two read the file.
  const std::string photo = file("16.tif");
  ASSERT_TRUE(
      make("convert -size 67x41 gradient:#0a1b2c-#f0e1d2 -depth 16 -compress none {out}", photo));
  Bitmap own;
  ASSERT_TRUE(decodePhoto(photo, PhotoExtensions(), own).ok());
  ASSERT_NE(maxDifference(own, tiff2rgba(photo)), 0);
  EXPECT_EQ(maxDifference(load(photo), own), 0);
  // An 8-bit file gives the same pixels both ways.
  Bitmap base;
  ASSERT_TRUE(decodePhoto(file("base.tif"), PhotoExtensions(), base).ok());
  EXPECT_EQ(maxDifference(load(file("base.tif")), base), 0);
  EXPECT_EQ(maxDifference(base, readReference(source_)), 0);
}

TEST_F(BundledTiff, ACompressedTiffGetsAThumbnailOnlyWhenAPluginReadsIt) {
  const std::string lzw = file("lzw.tif");
  ASSERT_TRUE(make("tiffcp -c lzw {base} {out}", lzw));
  ThumbnailWorkspace workspace;
  ThumbnailRequest request;
  request.tempDir = file("temp");
  request.plugins = spis_.get();
  request.path = file("base.tif");
  const ThumbnailOutcome own = makeThumbnail(request, workspace);
  ASSERT_TRUE(own.made());
  request.path = lzw;
  const ThumbnailOutcome made = makeThumbnail(request, workspace);
  ASSERT_TRUE(made.made()) << made.error;
  EXPECT_FALSE(made.unreadable());
  EXPECT_FALSE(made.decoderTrouble());
  EXPECT_EQ(maxDifference(made.image, own.image), 0);

  // Without plug-ins, or with a compression that libtiff does not know either, the file stays
  // unreadable and the big view shows the own reader's message.
  const std::string unknown = dir_.write("unknown.tif", test::tiffFile(20, 10, 1, 99)).string();
  const std::pair<std::string, const TSPIs*> unread[] = {{lzw, nullptr}, {unknown, spis_.get()}};
  for (const auto& [path, plugins] : unread) {
    SCOPED_TRACE(path);
    request.path = path;
    request.plugins = plugins;
    EXPECT_EQ(makeThumbnail(request, workspace).status, ThumbnailStatus::kCompressedTiff);
    Bitmap b;
    EXPECT_EQ(decodePhoto(path, PhotoExtensions(plugins), b).error, kCompressedTiffError);
  }
}

TEST_F(BundledTiff, ATruncatedTiffFailsWithoutHarm) {
  const std::string lzw = file("lzw.tif");
  ASSERT_TRUE(make("tiffcp -c lzw {base} {out}", lzw));
  const std::string whole = test::readFile(lzw);
  // tiffcp writes the directory after the pixels: each cut loses it.
  for (size_t keep : {size_t{4}, size_t{16}, whole.size() / 2}) {
    SCOPED_TRACE(keep);
    const std::string path = dir_.write("cut.tif", whole.substr(0, keep)).string();
    Bitmap b, own;
    const DecodeResult r = decodePhoto(path, PhotoExtensions(spis_.get()), b);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error, readUncompressedTiff(path, own).error);
  }
}

}  // namespace
}  // namespace lumika
