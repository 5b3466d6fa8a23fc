#pragma once
// "任意の大きさ": the custom display size dialog and, when confirmed, the new display size
// code, width and height, saved and laid out.
namespace lumika {

class MainSession;
class PhotoView;
class MainFrame;
struct SizeInputStart;

class CustomSizeCommand {
 public:
  CustomSizeCommand(MainFrame& form, MainSession& session, PhotoView& view);

  void EditCustomSize();
  // What the dialog opens with for the window and photo as they are now.
  SizeInputStart dialogStart();

 private:
  MainFrame& form_;
  MainSession& session_;
  PhotoView& view_;
};

}  // namespace lumika
