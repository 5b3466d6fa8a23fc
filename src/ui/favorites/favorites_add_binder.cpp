/*
 * Registers the add-to-favorites command and runs it. The command first checks that commands are
 * allowed, that panorama mode is off and that a photo is displayed. It then reloads the store and
 * runs the add dialog, sized to the favorites grid's client height. On a confirmed add it records
 * the new key and its folder in the shared favorites session, then asks for the favorites window
 * to open on the key.
 */
#include "ui/favorites/favorites_add_binder.h"

#include "core/favorites/favorites_grid.h"
#include "core/favorites/favorites_paths.h"
#include "core/favorites/favorites_session.h"
#include "core/favorites/favorites_store.h"
#include "core/library/photo_list.h"
#include "core/session/main_session.h"
#include "ui/favorites/okini_add_form.h"
#include "ui/frame/command_registry.h"
#include "ui/frame/main_frame.h"

namespace lumika {

FavoritesAddBinder::FavoritesAddBinder(MainFrame& form, MainSession& session, FavoritesStore& store,
                                       FavoritesSession& favorites)
    : form_(form), session_(session), store_(store), favorites_(favorites) {
  runDialog = [](TOkiniAddForm& dialog) { return dialog.exec(); };
  form_.commands().add(CommandId::kAddToFavorites, [this](const CommandCall& call) {
    // Only the menu source explains; Ctrl+D and the favorites window's request stay silent.
    AddDisplayedToFavorites(call.source == CommandSource::kMenu);
  });
}

void FavoritesAddBinder::AddDisplayedToFavorites(bool explaining) {
  if (!form_.commandAllowed()) return;
  if (session_.panoramaMode != 0) {
    session_.prompter.ShowMessageLines(
        {"現在パノラマモードになっていますので", "お気に入りへの追加はできません。",
         "お気に入りへ追加したい写真をダブルクリックしたのち", "追加をおこなってください。"});
    return;
  }
  const DisplayedPhoto& shown = session_.displayed;
  if (!shown.shown()) {
    if (explaining)
      session_.prompter.ShowMessageLines(
          *explanationFor(CommandId::kAddToFavorites, CommandSource::kMenu));
    return;
  }
  // A Lumika-format file is stored as itself, not as the photo it stands for.
  const std::string source = joinPath(shown.folder, shown.fileName);
  const AppSettings& s = session_.settings;
  const int height = favoritesGrid(s.displaySize, s.customWidth, s.customHeight).clientHeight();
  // The store is reloaded before each add, so the dialog sees the store's current folders.
  store_.LoadFavoritesStore();
  std::string key;
  {
    TOkiniAddForm dialog(form_, store_, session_.prompter, session_.appReady,
                         favorites_.currentFolder, source, shown.fileName, height);
    dialog.inputFlush = &form_.commands().inputFlush();
    // A cancel, or an accept that added no key, ends the command with the favorites session
    // unchanged.
    if (runDialog(dialog) != QDialog::Accepted || dialog.addedKey().empty()) return;
    key = dialog.addedKey();
  }
  favorites_.keyToShow = key;
  // currentFolder becomes the folder part of the new key, so the next add dialog starts in that
  // folder.
  favorites_.currentFolder = favoriteFolderOf(key);
  if (openFavoritesWindow) openFavoritesWindow(key);
}

}  // namespace lumika
