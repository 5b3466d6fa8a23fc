#pragma once
// The commands that choose the global colour effect, the global sharpness and the histogram
// mode. They talk to the main window through ViewerHost and to the user through the Prompter,
// so that they run the same under the real window and in tests.
#include "core/settings/app_settings.h"
#include "core/services/prompter.h"
#include "core/library/displayed_photo.h"

namespace lumika {

// What the commands need of the main window.
class ViewerHost {
 public:
  virtual ~ViewerHost() = default;
  // The settings; every change is followed by saveSettings().
  virtual AppSettings& settings() = 0;
  virtual void saveSettings() = 0;
  // UpdateModeCaptions.
  virtual void refreshModeCaptions() = 0;
  virtual void repaint() = 0;
  // The check marks of the radio groups.
  virtual void checkEffectMenu(int effect) = 0;
  virtual void checkSharpnessMenu(int level) = 0;
  // The quality mode command: checks its menu item, saves, refreshes the captions,
  // re-renders the displayed photo and redraws its comments.
  virtual void setQualityMode(int mode) = 0;
  // The displayed photo, or null when none is shown.
  virtual DisplayedPhoto* displayedPhoto() = 0;
  virtual bool panoramaMode() = 0;
  // Renders the displayed photo again: the zoom renderer when it is zoomed, else the normal
  // render with the current panorama mode.
  virtual void rerender() = 0;
  // ApplySharpness over the picture as it is shown, then a repaint.
  virtual void sharpenOnly() = 0;
  virtual bool histogramShown() = 0;
  virtual void drawHistogram() = 0;
  // The hourglass cursor.
  virtual void setBusy(bool busy) = 0;
  // AppReady.
  virtual bool ready() = 0;
};

// The level or effect in force: the photo's own when it has one, else the global one.
int effectiveSharpness(const DisplayedPhoto* photo, int globalLevel);
int effectiveEffect(const DisplayedPhoto* photo, int globalEffect);

// The next step of the label clicks: normal -> chrome -> sepia -> normal, black and white ->
// normal; 4..12 -> none, 16 -> 12, none -> 16.
int nextEffect(int effect);
int nextSharpness(int level);

// The shared bodies of the menu items, called after the global value has been set, with
// the value it had before.
void SetGlobalSharpness(ViewerHost& host, Prompter& prompter, int previousLevel);
void SetGlobalEffect(ViewerHost& host, Prompter& prompter, int previousEffect);

// A menu item of the radio groups: check mark, global value, then the shared body.
void ChooseSharpness(ViewerHost& host, Prompter& prompter, int level);
void ChooseEffect(ViewerHost& host, Prompter& prompter, int effect);

// F12 and a click on the effect caption; a click on the sharpness caption.
void CycleEffect(ViewerHost& host, Prompter& prompter);
void CycleSharpness(ViewerHost& host, Prompter& prompter);

// "自動的に表示する", "表示欄をクリックで表示", and a click on the histogram area.
void SetHistogramAutomatic(ViewerHost& host, Prompter& prompter);
void SetHistogramOnClick(ViewerHost& host);
void HistogramAreaClick(ViewerHost& host);

// "（説明）" of the sharpness menu.
void ShowSharpnessExplanation(Prompter& prompter);

}  // namespace lumika
