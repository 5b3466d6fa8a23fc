#pragma once
// The open-with items of both menus: the three applications, the desktop's default
// application, a new window, and "（設定）" with its dialog. Their captions follow the
// registered applications.
namespace lumika {

class MainSession;
class PhotoView;
class MainFrame;
struct OpenWithContext;

class OpenWithMenus {
 public:
  OpenWithMenus(MainFrame& form, MainSession& session, PhotoView& view);

  // The six application items' captions from the settings.
  void UpdateAppCaptions();
  // The settings dialog; stores, saves and updates the captions when confirmed.
  void EditApps();

 private:
  template <class Command>
  void run(Command command);

  MainFrame& form_;
  MainSession& session_;
  PhotoView& view_;
};

}  // namespace lumika
