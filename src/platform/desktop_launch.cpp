#include "platform/desktop_launch.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

namespace lumika {

namespace {

void takeError(GError* gerror, std::string* error) {
  if (error) *error = gerror ? gerror->message : "unknown error";
  if (gerror) g_error_free(gerror);
}

}  // namespace

bool launchDesktopEntryWithFile(const std::string& entryPath, const std::string& filePath,
                                std::string* error) {
  GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(entryPath.c_str());
  if (!info) {
    if (error) *error = "not a desktop entry that can be started: " + entryPath;
    return false;
  }
  // The file travels as a URI (bytes that are not UTF-8 are escaped in it) and GIO turns it
  // back into the same path for %f.
  GError* gerror = nullptr;
  gchar* uri = g_filename_to_uri(filePath.c_str(), nullptr, &gerror);
  if (!uri) {
    g_object_unref(info);
    takeError(gerror, error);
    return false;
  }
  GList* uris = g_list_append(nullptr, uri);
  // Without DO_NOT_REAP the program is started through an intermediate child and left to
  // the system: no zombie, no main loop needed to collect it.
  const gboolean ok = g_desktop_app_info_launch_uris_as_manager(
      info, uris, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, nullptr, &gerror);
  g_list_free_full(uris, g_free);
  g_object_unref(info);
  if (!ok) {
    takeError(gerror, error);
    return false;
  }
  return true;
}

bool spawnDetached(const std::vector<std::string>& argv, std::string* error) {
  if (argv.empty()) {
    if (error) *error = "no program";
    return false;
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  GError* gerror = nullptr;
  if (!g_spawn_async(nullptr, args.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr,
                     nullptr, &gerror)) {
    takeError(gerror, error);
    return false;
  }
  return true;
}

}  // namespace lumika
