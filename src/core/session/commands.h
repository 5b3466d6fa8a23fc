#pragma once
// Every command of the main window, by id, with what the gate needs to know of it: the menu
// items that start it (main menu and the view's pop-up menu, by object name), whether it needs
// a displayed photo, and the explanation shown when it does and none is displayed — one text
// for a key, one for a menu item and one for a button, as each says what it is.
//
// A new command is a row here and a handler registered from its feature's own file.
#include <array>
#include <optional>

#include "core/services/prompter.h"

namespace lumika {

enum class CommandId {
  kNone,
  // The keys of the main window and the wide thumbnail window.
  kNextPhoto,       // StepNextPhoto
  kPreviousPhoto,   // StepPreviousPhoto
  kWideModeToggle,  // M
  kPageBack,        // strip 8 photos back
  kPageForward,     // strip 8 photos forward
  kPreviousFolder,
  kNextFolder,
  kAddToFavorites,
  kStepBack,     // strip one photo back
  kStepForward,  // strip one photo forward
  kToFirst,
  kToLast,  // the last photo; in the wide window its last full page
  kShowWideWindow,
  kRotateLeft,
  kRotateRight,
  kOpenFavorites,
  kLeaveZoom,
  kDeletePhoto,
  kKeyboardHelp,
  kRenamePhoto,
  kRefreshThumbnail,
  kSaveAsDisplayed,
  kSlideshow,
  kFullScreen,
  kCycleEffect,
  kHideWideWindow,  // the wide window only
  // Menu items.
  kFirstUseHelp,
  kOpenManual,
  kNotesHelp,
  kSupplementHelp,
  kOpenHomePage,
  kAbout,
  kDisplaySize480,
  kDisplaySize640,
  kDisplaySize800,
  kDisplaySize1024,
  kCustomDisplaySize,
  kPanoramaOff,
  kPanorama2,
  kPanorama2Reversed,
  kPanorama4,
  kSortByName,
  kSortByFileDate,
  kSortByExifDate,
  kStripFromLeft,
  kStripFromRight,
  kHighQuality,
  kFastMode,
  kEffectNormal,
  kEffectChrome,
  kEffectSepia,
  kEffectBlackWhite,
  kHistogramAutomatic,
  kHistogramOnClick,
  kSharpness4,
  kSharpness6,
  kSharpness8,
  kSharpness10,
  kSharpness12,
  kSharpness16,
  kSharpnessNone,
  kSharpnessExplanation,
  kReleaseAllEdits,
  kSortIntoDateFolders,
  kRefreshAllThumbnails,
  kOpenWithApp1,
  kOpenWithApp2,
  kOpenWithApp3,
  kOpenNewWindow,
  kOpenWithShell,
  kSetApps,
  kTransferFromCamera1,
  kTransferFromCamera2,
  kTransferFromCamera3,
  kTransferToCamera1,
  kTransferToCamera2,
  kTransferToCamera3,
  kTransferSettings,
  kPluginList,
  kExifRotation,  // photos start turned by their Exif Orientation (a check item)
  kCount  // not a command: the number of ids
};

// Where a command came from; the gate and some handlers act by it.
enum class CommandSource { kKey, kWideKey, kWheel, kMenu, kButton };

using ExplanationLines = std::array<const char*, 4>;  // unused lines are null

struct CommandRow {
  CommandId id = CommandId::kNone;
  std::array<const char*, 2> menuItems{};  // object names; unused are null
  bool needsPhoto = false;
  ExplanationLines keyExplanation{};
  ExplanationLines menuExplanation{};
  ExplanationLines buttonExplanation{};
  bool keyClearsHoverName = false;  // the strip's name tag goes before the key's command
};

// The key, the menu items and the button of saving as displayed all say the same.
inline constexpr ExplanationLines kSaveExplanation = {
    "このメニューは、現在表示されている写真を", "表示されているままのサイズ・状態で別保存したいとき",
    "に使います。"};

// One row a command, in the order of the ids.
inline constexpr CommandRow kCommandTable[] = {
    {CommandId::kNone},
    {CommandId::kNextPhoto},
    {CommandId::kPreviousPhoto},
    {CommandId::kWideModeToggle, {"MWideModeMenu", "WideModeMenu"}},
    {CommandId::kPageBack},
    {CommandId::kPageForward},
    {CommandId::kPreviousFolder},
    {CommandId::kNextFolder},
    {CommandId::kAddToFavorites,
     {"OkiniAddMenu", "OkiniAddMenuP"},
     true,
     {},
     {"このメニューは、現在表示されている写真を", "「お気に入り」に追加したいときに使います。"}},
    {CommandId::kStepBack},
    {CommandId::kStepForward},
    {CommandId::kToFirst},
    {CommandId::kToLast},
    {CommandId::kShowWideWindow},
    {CommandId::kRotateLeft,
     {"MTurnLeftMenu", "TurnLeftMenu"},
     true,
     {"『１』キーは、現在表示されている写真を", "左回りに９０°回転させたいときに使います。"},
     {"このメニューは、現在表示されている写真を", "左回りに９０°回転させたいときに使います。"},
     {"このボタンは、現在表示されている写真を", "左回りに９０°回転させたいときに使います。"}},
    {CommandId::kRotateRight,
     {"MTurnRightMenu", "TurnRightMenu"},
     true,
     {"『２』キーは、現在表示されている写真を", "右回りに９０°回転させたいときに使います。"},
     {"このメニューは、現在表示されている写真を", "右回りに９０°回転させたいときに使います。"},
     {"このボタンは、現在表示されている写真を", "右回りに９０°回転させたいときに使います。"}},
    {CommandId::kOpenFavorites, {"OkiniOpenMenu"}},
    // The main menu's item of the same caption starts nothing.
    {CommandId::kLeaveZoom,
     {"ZoomKaijoMenu"},
     true,
     {"『Ｎ』キーは、パノラマモードを解除して", "通常モード（写真を１枚表示）にします。"},
     {"このメニューは、パノラマモードを解除して", "通常モード（写真を１枚表示）にします。"}},
    {CommandId::kDeletePhoto,
     {"DeleteMenu"},
     true,
     {"『DEL』キーは、現在表示されている写真を", "ごみ箱へ移動するときに使います。"},
     {},
     {},
     true},
    {CommandId::kKeyboardHelp, {"KeybordMenu"}},
    {CommandId::kRenamePhoto,
     {"RenameMenu"},
     true,
     {"『Ｆ２』キーは、現在表示されている写真の", "ファイル名を変更するときに使います。"},
     {},
     {},
     true},
    {CommandId::kRefreshThumbnail, {"ThumbnailMenu"}},
    {CommandId::kSaveAsDisplayed,
     {"MHenshuSaveMenu", "HenshuSaveMenu"},
     true,
     kSaveExplanation,
     kSaveExplanation,
     kSaveExplanation},
    {CommandId::kSlideshow, {"MSlideMenu", "SlideMenu"}},
    {CommandId::kFullScreen,
     {"MFullGamenMenu", "FullGamenMenu"},
     true,
     {"『Ｆ11』キーは、現在表示されている写真を", "画面いっぱいに表示するときに使います。",
      "（画面いっぱい表示のまま、『Z』『X』などの", "　キーも使えます。『ESC』キーで戻ります）"},
     {"このメニューは、現在表示されている写真を", "画面いっぱいに表示するときに使います。",
      "（画面いっぱい表示のまま、『Z』『X』などの", "　キーも使えます。『ESC』キーで戻ります）"}},
    {CommandId::kCycleEffect,
     {},
     true,
     {"『Ｆ12』キーは、写真の画質効果モードを", "切り替えるときに使います。"}},
    {CommandId::kHideWideWindow},
    {CommandId::kFirstUseHelp, {"HajimeteMenu"}},
    {CommandId::kOpenManual, {"ManualMenu"}},
    {CommandId::kNotesHelp, {"ChuuiMenu"}},
    {CommandId::kSupplementHelp, {"HosokuMenu"}},
    {CommandId::kOpenHomePage, {"HelpHomePageMenu", "HomePageMenu"}},
    {CommandId::kAbout, {"VerMnu"}},
    {CommandId::kDisplaySize480, {"Size480Menu"}},
    {CommandId::kDisplaySize640, {"Size640Menu"}},
    {CommandId::kDisplaySize800, {"Size800Menu"}},
    {CommandId::kDisplaySize1024, {"Size1024Menu"}},
    {CommandId::kCustomDisplaySize, {"SizeNiniMenu"}},
    {CommandId::kPanoramaOff, {"NoPanoramicMenu"}},
    {CommandId::kPanorama2, {"PanoramicMenu"}},
    {CommandId::kPanorama2Reversed, {"PanoramicRLMenu"}},
    {CommandId::kPanorama4, {"Panoramic4Menu"}},
    {CommandId::kSortByName, {"FNameMenu"}},
    {CommandId::kSortByFileDate, {"TimeMenu"}},
    {CommandId::kSortByExifDate, {"ExifMenu"}},
    {CommandId::kStripFromLeft, {"NarabiLeftMenu"}},
    {CommandId::kStripFromRight, {"NarabiRightMenu"}},
    {CommandId::kHighQuality, {"KougashitsuMenu"}},
    {CommandId::kFastMode, {"KousokuMenu"}},
    {CommandId::kEffectNormal, {"GNormalMenu"}},
    {CommandId::kEffectChrome, {"GChromaMenu"}},
    {CommandId::kEffectSepia, {"GSepiaMenu"}},
    {CommandId::kEffectBlackWhite, {"GWhiteBlackMenu"}},
    {CommandId::kHistogramAutomatic, {"HistgramAutoMenu"}},
    {CommandId::kHistogramOnClick, {"HistgramHandMenu"}},
    {CommandId::kSharpness4, {"SPKanariMenu"}},
    {CommandId::kSharpness6, {"SPDaibuMenu"}},
    {CommandId::kSharpness8, {"SPTsuyomeMenu"}},
    {CommandId::kSharpness10, {"SPYayaMenu"}},
    {CommandId::kSharpness12, {"SPChuuMenu"}},
    {CommandId::kSharpness16, {"SPYowameMenu"}},
    {CommandId::kSharpnessNone, {"SPNashiMenu"}},
    {CommandId::kSharpnessExplanation, {"SPSetsumeiMenu"}},
    {CommandId::kReleaseAllEdits,
     {"MAllKaijoMenu", "AllKaijoMenu"},
     true,
     {},
     {"このメニューは、現在表示されている写真の", "回転情報など全ての編集を解除して",
      "表示しなおします。"}},
    {CommandId::kSortIntoDateFolders, {"MakeFolderMenu"}},
    {CommandId::kRefreshAllThumbnails, {"MAllThumbnailMenu", "AllThumbnailMenu"}},
    {CommandId::kOpenWithApp1, {"MApp1Menu", "App1Menu"}},
    {CommandId::kOpenWithApp2, {"MApp2Menu", "App2Menu"}},
    {CommandId::kOpenWithApp3, {"MApp3Menu", "App3Menu"}},
    {CommandId::kOpenNewWindow, {"MNewOpenMenu", "NewOpenMenu"}},
    {CommandId::kOpenWithShell, {"MIEOpenMenu", "IEOpenMenu"}},
    {CommandId::kSetApps, {"MAppSetMenu", "AppSetMenu"}},
    {CommandId::kTransferFromCamera1, {"TensouDtoPCMenu1"}},
    {CommandId::kTransferFromCamera2, {"TensouDtoPCMenu2"}},
    {CommandId::kTransferFromCamera3, {"TensouDtoPCMenu3"}},
    {CommandId::kTransferToCamera1, {"TensouPCtoDMenu1"}},
    {CommandId::kTransferToCamera2, {"TensouPCtoDMenu2"}},
    {CommandId::kTransferToCamera3, {"TensouPCtoDMenu3"}},
    {CommandId::kTransferSettings, {"TensouSetteiMenu"}},
    {CommandId::kPluginList, {"SusieMenu"}},
    {CommandId::kExifRotation, {"ExifKaitenMenu"}},
};

// The row of a command.
const CommandRow& commandRow(CommandId id);

// The explanation a command shows, from a source, when it needs a photo and none is shown.
std::optional<MessageLines> explanationFor(CommandId id, CommandSource source);

}  // namespace lumika
