/*
 * Implements the command gate. At construction, the menu items of kCommandTable are connected to
 * run with source kMenu. Handlers are stored in a fixed array indexed by command id, and run
 * decides on each call whether the handler fires. After a keyboard or wheel command the input
 * flush runs, whatever the gate decided.
 */
#include "ui/frame/command_registry.h"

#include <QAbstractButton>
#include <QAction>
#include <QPushButton>

#include "core/session/main_session.h"
#include "ui/widgets/input_flush.h"
#include "ui/frame/main_frame.h"

namespace lumika {

namespace {

// The id's numeric value is its index into handlers_, so this holds only for ids below kCount.
size_t slot(CommandId id) { return static_cast<size_t>(id); }

bool fromKeyboardOrWheel(CommandSource source) {
  return source == CommandSource::kKey || source == CommandSource::kWideKey ||
         source == CommandSource::kWheel;
}

}  // namespace

CommandRegistry::CommandRegistry(MainFrame& form, MainSession& session)
    : QObject(&form), form_(form), session_(session), flush_(new InputFlush(this)) {
  // Null entries in a row's menu items, and names the form has no action for, are skipped. Every
  // item of a row runs the same id.
  for (const CommandRow& row : kCommandTable)
    for (const char* name : row.menuItems) {
      if (!name) continue;
      QAction* action = form_.menuAction(QString::fromLatin1(name));
      if (!action) continue;
      connect(action, &QAction::triggered, this,
              [this, id = row.id] { run(id, {CommandSource::kMenu}); });
    }
}

CommandRegistry::~CommandRegistry() = default;

void CommandRegistry::add(CommandId id, Handler handler) { handlers_[slot(id)] = std::move(handler); }

void CommandRegistry::add(CommandId id, std::function<void()> handler) {
  // Wraps a handler that takes no arguments, so it ignores the call's source and shift.
  add(id, Handler([handler = std::move(handler)](const CommandCall&) { handler(); }));
}

void CommandRegistry::connectButton(CommandId id, QAbstractButton* button) {
  connect(button, &QAbstractButton::clicked, this,
          [this, id] { run(id, {CommandSource::kButton}); });
}

bool CommandRegistry::bound(CommandId id) const { return static_cast<bool>(handlers_[slot(id)]); }

bool CommandRegistry::run(CommandId id, const CommandCall& call,
                          const std::function<void()>& prepare) {
  const bool keyboardOrWheel = fromKeyboardOrWheel(call.source);
  // A menu item or button of a command not built yet does nothing at all; a key still gives
  // its explanation.
  if (!keyboardOrWheel && !bound(id)) return false;
  bool ran = false;
  // While the form refuses commands, no handler runs; a refused menu command also sets the menu
  // checks back from the settings.
  if (!form_.commandAllowed()) {
    if (call.source == CommandSource::kMenu) form_.checkMenusFromSettings();  // a refused radio item gives its check back
  } else if (commandRow(id).needsPhoto && !session_.displayed.shown()) {
    if (const auto lines = explanationFor(id, call.source))
      session_.prompter.ShowMessageLines(*lines);
  } else {
    if (call.source == CommandSource::kKey) form_.focusSink();
    if (keyboardOrWheel) emit keyOrWheelCommandStarts();
    if (prepare) prepare();
    if (const Handler& handler = handlers_[slot(id)]) {
      handler(call);
      ran = true;
    }
  }
  // The flush runs even when the command was refused or unbound. A wide key flushes only keys; a
  // plain key or the wheel flushes all input.
  if (keyboardOrWheel)
    flush_->flush(call.source == CommandSource::kWideKey ? InputFlush::kKeys : InputFlush::kAll);
  return ran;
}

// With no slideshow set, every flag is false.
SlideFlags CommandRegistry::slideFlags() const {
  return slideshow_ ? slideshow_->slideFlags() : SlideFlags{};
}

void CommandRegistry::stopSlideshow() {
  if (slideshow_) slideshow_->stopSlideshow();
}

void CommandRegistry::skipSlideWait() {
  if (slideshow_) slideshow_->skipSlideWait();
}

}  // namespace lumika
