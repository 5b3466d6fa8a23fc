/*
 * Owns the favorites dialog for the binder's lifetime and registers the open-favorites command,
 * which opens the window only once the session has been activated. After the modal run returns,
 * the main frame repaints and the closing reason decides whether a photo path is opened in the
 * tree or the silent-add callback runs.
 */
#include "ui/favorites/favorites_window_binder.h"

#include <QPushButton>

#include "core/session/main_session.h"
#include "ui/favorites/okini_form.h"
#include "ui/frame/command_registry.h"
#include "ui/frame/main_frame.h"

namespace lumika {

FavoritesWindowBinder::FavoritesWindowBinder(MainFrame& form, MainSession& session,
                                             FavoritesStore& store, FavoritesSession& favorites,
                                             ThumbnailCache& cache)
    : form_(form),
      session_(session),
      window_(std::make_unique<TOkiniForm>(session, store, favorites, cache,
                                           form.commands().inputFlush(), &form)) {
  form_.commands().add(CommandId::kOpenFavorites,
                       [this] {
                         if (session_.activatedOnce) OpenFavoritesWindow(std::string());
                       });
}

FavoritesWindowBinder::~FavoritesWindowBinder() = default;

void FavoritesWindowBinder::OpenFavoritesWindow(const std::string& key) {
  const TOkiniForm::Closing closing = window_->runModal(key);
  form_.repaint();
  // A kAddRequest closing does nothing while addDisplayedSilently is unset.
  if (closing == TOkiniForm::Closing::kOpenPhoto)
    session_.tree.openPhotoPath(window_->photoToOpen());
  else if (closing == TOkiniForm::Closing::kAddRequest && addDisplayedSilently)
    addDisplayedSilently();
}

}  // namespace lumika
