/*
 * Builds the main window's menu bar and the photo view's pop-up menu from two flat tables of
 * (depth, name, caption, group) entries. MenuBuilder walks a table recursively, and each call
 * consumes a run of entries at one depth. A "-" caption becomes a separator, an entry followed by
 * a deeper one becomes a submenu whose children a nested call adds, and any other entry becomes an
 * action. Each action and submenu is recorded by object name in MainMenus' hashes, and checkable
 * entries with a positive group share one QActionGroup per group number. build must run before
 * action, menu, check or viewImgPop can return anything.
 */
#include "ui/frame/main_menus.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <span>

namespace lumika {

namespace {

// One menu item. Depth 0 is the bar (or the pop-up menu itself); an item followed by deeper
// ones opens a submenu. "-" is a separator. Items with the same positive group form a radio
// group; group -1 is a check item of its own.
struct MenuEntry {
  // Nesting level within the table. It may rise by only one step from an entry to the next: after
  // a jump of two, the nested call stops at once, leaving an empty submenu, and the walk ends
  // there.
  int depth;
  const char* name;
  const char* caption;
  // Zero is a plain, uncheckable item.
  int group = 0;
};

// Each depth-0 entry followed by depth-1 entries becomes a bar menu. A depth-0 entry followed by
// another depth-0 one, such as the first entry here, becomes a plain action directly on the bar.
// An entry like the histogram one at depth 1 with depth-2 entries after it becomes a submenu
// inside its bar menu.
const MenuEntry kMainMenu[] = {
    {0, "HajimeteMenu", "初めて使う方へ"},
    {0, "HelpMenu", "ヘルプ"},
    {1, "KeybordMenu", "キーボードでの操作表 ［Ｆ1］"},
    {1, "ManualMenu", "Lumika２マニュアルブックを開く"},
    {1, "", "-"},
    {1, "ChuuiMenu", "使用上の注意点"},
    {1, "HosokuMenu", "より楽しく使うための補足説明"},
    {1, "", "-"},
    {1, "HelpHomePageMenu", "ホームページへ行く"},
    {0, "GamenSizeMenu", "画面サイズ"},
    {1, "Size480Menu", "480x360写真", 1},
    {1, "Size640Menu", "640x480写真", 1},
    {1, "Size800Menu", "800x600写真", 1},
    {1, "Size1024Menu", "1024x768写真", 1},
    {1, "SizeNiniMenu", "任意の大きさ", 1},
    {1, "", "-"},
    {1, "NoPanoramicMenu", "ノーマル（１枚）表示", 2},
    {1, "PanoramicMenu", "パノラマ（２枚）表示", 2},
    {1, "PanoramicRLMenu", "パノラマ（２枚逆）表示", 2},
    {1, "Panoramic4Menu", "パノラマ（４枚）表示", 2},
    {1, "", "-"},
    {1, "MFullGamenMenu", "全画面表示 ［Ｆ11］"},
    {0, "NarabikaeMenu", "並び換え"},
    {1, "FNameMenu", "ファイル名順", 3},
    {1, "TimeMenu", "日付時間順", 3},
    {1, "ExifMenu", "Exif日時順（速度遅）", 3},
    {1, "", "-"},
    {1, "NarabiLeftMenu", "左から順に", 4},
    {1, "NarabiRightMenu", "右から順に", 4},
    {0, "GashitsuMenu", "画質モード"},
    {1, "KougashitsuMenu", "高画質モード", 5},
    {1, "KousokuMenu", "高速モード", 5},
    {1, "", "-"},
    {1, "GNormalMenu", "ノーマルモード ［Ｆ12］", 6},
    {1, "GChromaMenu", "クロームモード ［Ｆ12］", 6},
    {1, "GSepiaMenu", "セピアモード ［Ｆ12］", 6},
    {1, "GWhiteBlackMenu", "白黒モード", 6},
    {1, "", "-"},
    {1, "HistgramMenu", "ヒストグラム表示"},
    {2, "HistgramAutoMenu", "自動的に表示する", 7},
    {2, "HistgramHandMenu", "表示欄をクリックで表示", 7},
    {0, "SharpMenu", "シャープネス"},
    {1, "SPKanariMenu", "かなり強め", 8},
    {1, "SPDaibuMenu", "だいぶ強め", 8},
    {1, "SPTsuyomeMenu", "強め", 8},
    {1, "SPYayaMenu", "やや強め", 8},
    {1, "SPChuuMenu", "普通", 8},
    {1, "SPYowameMenu", "弱め", 8},
    {1, "SPNashiMenu", "なし", 8},
    {1, "", "-"},
    {1, "SPSetsumeiMenu", "（説明）"},
    {0, "OkiniMenu", "お気に入り"},
    {1, "OkiniAddMenu", "表示中写真を「お気に入り」に追加"},
    {1, "", "-"},
    {1, "OkiniOpenMenu", "お気に入りウィンドウを開く"},
    {0, "MHenshuMenu", "編集"},
    {1, "MTurnLeftMenu", "左９０°回転 ［１］"},
    {1, "MTurnRightMenu", "右９０°回転 ［２］"},
    {1, "MWideModeMenu", "ワイドモード切り替え ［Ｍ］"},
    {1, "MZoomKaijoMenu", "パノラマ解除 ［Ｎ］"},
    {1, "", "-"},
    {1, "MAllKaijoMenu", "全ての編集を解除"},
    {1, "MHenshuSaveMenu", "表示されている状態でJPEG,BMP保存 ［Ｆ6］"},
    {0, "CommandMenu", "コマンド"},
    {1, "MSlideMenu", "スライドショー ［Ｆ9］"},
    {1, "", "-"},
    {1, "SeiriMenu", "写真の整理"},
    {2, "MakeFolderMenu", "「ファイル日付」フォルダへ振り分け"},
    {1, "", "-"},
    {1, "MAllThumbnailMenu", "選択中フォルダのサムネイルを全て更新"},
    {1, "MAppMenu", "他のアプリケーションで開く"},
    {2, "MApp1Menu", "（アプリケーション１）"},
    {2, "MApp2Menu", "（アプリケーション２）"},
    {2, "MApp3Menu", "（アプリケーション３）"},
    {2, "", "-"},
    {2, "MNewOpenMenu", "Lumika２（新しいウィンドウ）"},
    {2, "MIEOpenMenu", "インターネットエクスプローラ"},
    {2, "", "-"},
    {2, "MAppSetMenu", "（設定）"},
    // The transfer items get their captions from the camera settings.
    {0, "TensouMenu", "デジカメ転送"},
    {1, "TensouDtoPCMenu1", ""},
    {1, "TensouDtoPCMenu2", ""},
    {1, "TensouDtoPCMenu3", ""},
    {1, "", "-"},
    {1, "TensouPCtoDMenu1", ""},
    {1, "TensouPCtoDMenu2", ""},
    {1, "TensouPCtoDMenu3", ""},
    {1, "", "-"},
    {1, "TensouSetteiMenu", "（設定）"},
    {0, "SetteiMenu", "設定"},
    {1, "SusieMenu", "Susieプラグイン"},
    {1, "ExifKaitenMenu", "Exifの回転情報で表示", -1},
    {0, "OshiraseMenu", "お知らせ"},
    {1, "HomePageMenu", "「Lumika」ホームページへ行く"},
    {1, "VerMnu", "バージョン情報"},
};

// Depth 0 here means items of the pop-up itself, because the walk starts with the pop-up as the
// container.
const MenuEntry kViewImgPop[] = {
    {0, "DeleteMenu", "この写真をごみ箱へ移動 ［Del］"},
    {0, "RenameMenu", "この写真のファイル名を変更 ［Ｆ2］"},
    {0, "ThumbnailMenu", "この写真のサムネイルを更新 ［Ｆ5］"},
    {0, "FullGamenMenu", "この写真を画面いっぱいに表示 ［Ｆ11］"},
    {0, "", "-"},
    {0, "HenshuMenu", "編集"},
    {1, "TurnLeftMenu", "左９０°回転 ［１］"},
    {1, "TurnRightMenu", "右９０°回転 ［２］"},
    {1, "WideModeMenu", "ワイドモード切り替え ［Ｍ］"},
    {1, "ZoomKaijoMenu", "パノラマ解除 ［Ｎ］"},
    {1, "", "-"},
    {1, "AllKaijoMenu", "全ての編集を解除"},
    {1, "HenshuSaveMenu", "表示されている状態でJPEG,BMP保存 ［Ｆ6］"},
    {0, "", "-"},
    {0, "SlideMenu", "スライドショー ［Ｆ9］"},
    {0, "", "-"},
    {0, "AllThumbnailMenu", "選択中フォルダのサムネイルを全て更新"},
    {0, "AppMenu", "他のアプリケーションで開く"},
    {1, "App1Menu", "（アプリケーション１）"},
    {1, "App2Menu", "（アプリケーション２）"},
    {1, "App3Menu", "（アプリケーション３）"},
    {1, "", "-"},
    {1, "NewOpenMenu", "Lumika２（新しいウィンドウ）"},
    {1, "IEOpenMenu", "インターネットエクスプローラ"},
    {1, "", "-"},
    {1, "AppSetMenu", "（設定）"},
    {0, "", "-"},
    {0, "OkiniAddMenuP", "この写真を「お気に入り」に追加"},
};

}  // namespace

// Friend of MainMenus, so it writes straight into the private hashes. `entries` is a view over one
// of the static tables above, which outlive it.
struct MenuBuilder {
  MainMenus& menus;
  QWidget* owner;
  std::span<const MenuEntry> entries;

  // Adds the entries of one depth, starting at i, to `container` (the bar or a menu); returns
  // the index of the first entry that is not part of it.
  template <class Container>
  size_t add(Container* container, size_t i, int depth) {
    // A shallower entry ends the run, so the loop hands control back to the caller's loop, which
    // continues at the same index.
    while (i < entries.size() && entries[i].depth == depth) {
      const MenuEntry& e = entries[i];
      const QString caption = QString::fromUtf8(e.caption);
      const QString name = QString::fromUtf8(e.name);
      // Separators are not recorded in any hash, which is why actions() never contains them.
      if (caption == QStringLiteral("-")) {
        container->addSeparator();
        ++i;
      } else if (i + 1 < entries.size() && entries[i + 1].depth > depth) {
        QMenu* sub = container->addMenu(caption);
        sub->setObjectName(name);
        // Both the QMenu and its menu action carry the name, so action(name) also answers for a
        // submenu.
        sub->menuAction()->setObjectName(name);
        // QHash::insert replaces an existing key, so a repeated name keeps only the last item
        // built under it.
        menus.menus_.insert(name, sub);
        menus.actions_.insert(name, sub->menuAction());
        i = add(sub, i + 1, depth + 1);
      } else {
        QAction* a = container->addAction(caption);
        a->setObjectName(name);
        // Group -1 only makes the item checkable; only positive groups join a shared QActionGroup.
        if (e.group != 0) a->setCheckable(true);
        if (e.group > 0) {
          // operator[] inserts a null slot for a new group number. The first item of that number
          // creates the group, owned by `owner`, and later items join it. A QActionGroup is
          // exclusive by default, so its items act as radio items.
          QActionGroup*& group = menus.groups_[e.group];
          if (!group) group = new QActionGroup(owner);
          group->addAction(a);
        }
        menus.actions_.insert(name, a);
        ++i;
      }
    }
    return i;
  }
};

void MainMenus::build(QMenuBar* bar, QWidget* owner) {
  // The main table is filled into the bar first, then the pop-up table. Both share the same name
  // hash and group map.
  MenuBuilder{*this, owner, kMainMenu}.add(bar, 0, 0);
  // Parented to owner, so Qt deletes the pop-up together with that widget.
  viewImgPop_ = new QMenu(owner);
  viewImgPop_->setObjectName(QStringLiteral("ViewImgPop"));
  MenuBuilder{*this, owner, kViewImgPop}.add(viewImgPop_, 0, 0);
}

void MainMenus::check(const QString& objectName) {
  // action() returns nullptr for an unknown name, so nothing happens. For a plain item the check
  // is also skipped. Checking one item of an exclusive group unchecks its neighbours.
  if (QAction* a = action(objectName); a && a->isCheckable()) a->setChecked(true);
}

}  // namespace lumika
