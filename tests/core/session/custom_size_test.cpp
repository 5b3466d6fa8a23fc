/*
 * Checks the custom display size logic. sizeTextValue turns text into a number, and SizeInputModel
 * keeps width and height text in step with a reference ratio. customSizeRefusal decides whether a
 * size and window choice may be accepted on closing. windowChoiceForCode, displaySizeCodeFor and
 * applyCustomSize convert between SizeWindowChoice and the stored settings code.
 */
#include "core/session/custom_size.h"

#include <gtest/gtest.h>

#include "core/settings/app_settings.h"

namespace lumika {
namespace {

using C = SizeWindowChoice;

TEST(CustomSize, TextValues) {
  const struct {
    const char* text;
    int value;
  } cases[] = {{"600", 600}, {"0600", 600}, {"+5", 5},   {"-5", -5},          {"", 0},
               {"abc", 0},   {"6a", 0},     {" 6", 0},   {"99999999999", 0},  {"-", 0}};
  for (const auto& c : cases) EXPECT_EQ(sizeTextValue(c.text), c.value) << c.text;
}

TEST(CustomSize, KeptRatioFollowsTheTypedSide) {
  SizeInputModel m;
  m.setReference(3000, 2000);
  // Typing one side sets the other from the reference ratio. On 3000x2000, 600 wide gives
  // 600*2000/3000 = 400 high, and 500 high gives 500*3000/2000 = 750 wide.
  m.setWidthText("600");
  EXPECT_EQ(m.heightText(), "400");
  m.setHeightText("500");
  EXPECT_EQ(m.widthText(), "750");
  // Rounded to the nearest pixel: 333 / (1000 / 815) = 271.395.
  m.setReference(1000, 333);
  m.setWidthText("815");
  EXPECT_EQ(m.heightText(), "271");
  EXPECT_EQ(m.widthText(), "814");  // the height's handler ran in turn: 1000 / (333 / 271)
  // This round trip is stable: 1000/(333/272) is 816.8, which rounds back to 817.
  m.setWidthText("817");
  EXPECT_EQ(m.heightText(), "272");  // 272.061
  // A side far too large for any window settles on numbers that the close check refuses.
  m.setReference(1, 10000);
  m.setWidthText("2000000000");
  EXPECT_GT(m.height(), 768);
  EXPECT_TRUE(customSizeRefusal(m.width(), m.height(), C::kAuto).has_value());
}

TEST(CustomSize, TextThatIsNoNumberBecomesZeroAndSoDoesTheOtherSide) {
  SizeInputModel m;
  m.setReference(3000, 2000);
  m.setWidthText("600");
  // 6x is no number, so the width shows 0, and with the ratio kept the height follows it to 0.
  m.setWidthText("6x");
  EXPECT_EQ(m.widthText(), "0");
  EXPECT_EQ(m.heightText(), "0");
  m.keepRatio = false;
  m.setHeightText("500");
  m.setWidthText("abc");
  EXPECT_EQ(m.widthText(), "0");
  EXPECT_EQ(m.heightText(), "500");  // not kept: the height stays
  m.setWidthText("-7");
  EXPECT_EQ(m.widthText(), "-7");  // a number, refused only on closing
}

TEST(CustomSize, ClearButtons) {
  SizeInputModel m;
  m.setReference(3000, 2000);
  m.setWidthText("600");
  // Clearing one side zeroes both while the ratio is kept, but only its own side once keepRatio is
  // false.
  m.clearHeight();
  EXPECT_EQ(m.widthText(), "0");
  EXPECT_EQ(m.heightText(), "0");
  m.keepRatio = false;
  m.setWidthText("640");
  m.setHeightText("480");
  m.clearWidth();
  EXPECT_EQ(m.widthText(), "0");
  EXPECT_EQ(m.heightText(), "480");
}

TEST(CustomSize, InactiveHandlersOnlyStoreTheText) {
  SizeInputModel m;
  m.setReference(3000, 2000);
  // With handlersActive false, the text is stored as typed, unparsed, and the other side is not
  // touched.
  m.handlersActive = false;
  m.setWidthText("abc");
  EXPECT_EQ(m.widthText(), "abc");
  EXPECT_EQ(m.heightText(), "");
}

TEST(CustomSize, WindowChoiceAndCodes) {
  const struct {
    int code;
    C choice;
  } opening[] = {{1, C::kAuto}, {2, C::kAuto}, {3, C::k800},  {4, C::kAuto}, {5, C::k480},
                 {6, C::k640},  {7, C::k800},  {8, C::k1024}, {9, C::k1024}, {0, C::kAuto},
                 {200, C::kAuto}};
  // Opening codes map many to one, and unknown codes such as 0 and 200 fall back to kAuto. Writing
  // back uses one code per choice, so a 3 read in is written out as 7, and an 8 as 9.
  for (const auto& c : opening) EXPECT_EQ(windowChoiceForCode(c.code), c.choice) << c.code;
  const struct {
    C choice;
    int code;
  } written[] = {{C::kAuto, 4}, {C::k480, 5}, {C::k640, 6}, {C::k800, 7}, {C::k1024, 9}};
  for (const auto& c : written) EXPECT_EQ(displaySizeCodeFor(c.choice), c.code);
}

TEST(CustomSize, CloseCheck) {
  const MessageLines range{"入力されたサイズは、範囲を超えています。"};
  const MessageLines window{"「Lumika２Windowの大きさ」が、",
                            "写真表示サイズよりも小さく指定されています。"};
  const struct {
    int w, h;
    C choice;
    std::optional<MessageLines> refusal;
  } cases[] = {
      {1024, 768, C::kAuto, std::nullopt}, {1025, 768, C::kAuto, range},
      {32, 32, C::k480, std::nullopt},     {31, 100, C::kAuto, range},
      {100, 769, C::k1024, range},         {0, 0, C::kAuto, range},
      {800, 601, C::k800, window},         {800, 601, C::kAuto, std::nullopt},
      {800, 600, C::k800, std::nullopt},   {481, 360, C::k480, window},
      {640, 481, C::k640, window},         {1024, 768, C::k1024, std::nullopt},
  };
  // Width 32 to 1024 and height up to 768 pass; 1025, 31, 769 and 0x0 get the range message. A
  // fixed window choice also needs the size to fit that window, so 800x601 fails under k800 but
  // passes under kAuto.
  for (const auto& c : cases)
    EXPECT_EQ(customSizeRefusal(c.w, c.h, c.choice), c.refusal) << c.w << "x" << c.h;
}

TEST(CustomSize, ApplyStoresCodeAndSize) {
  AppSettings s;
  // k800 is stored as code 7, next to the raw width and height.
  applyCustomSize(s, 700, 500, C::k800);
  EXPECT_EQ(s.displaySize, 7);
  EXPECT_EQ(s.customWidth, 700);
  EXPECT_EQ(s.customHeight, 500);
}

}  // namespace
}  // namespace lumika
