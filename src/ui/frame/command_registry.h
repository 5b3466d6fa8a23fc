#pragma once
// The one place where the commands of the main window meet their handlers. Each command id
// (core/session/commands.h) is bound once to a handler, from the feature's own file; its
// menu items are connected here from the command table, its buttons when it is bound. Every
// command runs through one gate: the window repaints and nothing happens while the program is
// busy, a command that needs a displayed photo explains itself when there is none, a key
// command puts the focus on the focus sink, and after a key or wheel command the input that
// came meanwhile is thrown away.
#include <QObject>
#include <array>
#include <functional>

#include "core/session/commands.h"

class QAbstractButton;

namespace lumika {

class InputFlush;
class MainSession;
class MainFrame;

// The state of a slideshow as the keys and clicks see it.
struct SlideFlags {
  bool running = false;
  bool waiting = false;       // between two photos
  bool inTransition = false;  // revealing the next photo
};

// The slideshow, as far as the other commands need it: a key or a click stops it or skips
// its wait.
class SlideshowControl {
 public:
  virtual ~SlideshowControl() = default;
  virtual SlideFlags slideFlags() const = 0;
  virtual void stopSlideshow() = 0;
  virtual void skipSlideWait() = 0;
};

struct CommandCall {
  CommandSource source = CommandSource::kMenu;
  int shift = 0;  // bit 0 Shift, bit 2 Ctrl
};

class CommandRegistry : public QObject {
  Q_OBJECT

 public:
  using Handler = std::function<void(const CommandCall&)>;

  // Connects every menu item of the command table; the form's menus must be built.
  CommandRegistry(MainFrame& form, MainSession& session);
  ~CommandRegistry() override;

  // Binds the handler of a command (a later binding replaces it).
  void add(CommandId id, Handler handler);
  void add(CommandId id, std::function<void()> handler);
  // A button of the window that starts the command (nothing happens while it is not bound).
  void connectButton(CommandId id, QAbstractButton* button);
  bool bound(CommandId id) const;

  // Runs a command through the gate. prepare runs after the gate let the command through and
  // before its handler. Returns whether the handler ran.
  bool run(CommandId id, const CommandCall& call, const std::function<void()>& prepare = {});

  // The input flush that the gate uses after key and wheel commands.
  InputFlush& inputFlush() { return *flush_; }

  // The slideshow, when there is one.
  void setSlideshow(SlideshowControl* slideshow) { slideshow_ = slideshow; }
  SlideFlags slideFlags() const;
  void stopSlideshow();
  void skipSlideWait();

 signals:
  // A key or wheel command passed the gate and is about to be prepared and run.
  void keyOrWheelCommandStarts();

 private:
  MainFrame& form_;
  MainSession& session_;
  InputFlush* flush_;
  SlideshowControl* slideshow_ = nullptr;
  std::array<Handler, static_cast<size_t>(CommandId::kCount)> handlers_;
};

}  // namespace lumika
