/*
 * Menu commands for the colour effect, the sharpness and the histogram, acting through ViewerHost
 * and asking through Prompter. Choose* writes the new global value into the settings and hands the
 * old one to SetGlobal*, which runs confirmGlobalChange (captions, save, leaving fast mode,
 * clearing the shown photo's own value). SetGlobal* then renders again, or only sharpens, when
 * something the picture depends on changed. Cycle* step through fixed orders, and the histogram
 * commands set its mode and draw only in high-quality mode with a photo shown.
 */
#include "core/viewing/effect_commands.h"

namespace lumika {

namespace {

// Each block is one prompt, handed line by line to Prompter; the first four are the fast-mode and
// own-value questions of confirmGlobalChange.
const MessageLines kSharpnessFastMode = {
    "現在「高速モード」になっています。",
    "シャープネスの設定は、「高画質モード」で反映されます。",
    "「高画質モード」に切り替えます。",
};
const MessageLines kOwnSharpness = {
    "現在表示中の写真は「個別にシャープネスが設定」",
    "されています。この写真の「個別シャープネス設定」",
    "を解除して、全体のシャープネス設定が反映される",
    "ようにしますか？",
};
const MessageLines kEffectFastMode = {
    "現在「高速モード」になっています。",
    "画質効果の設定は、「高画質モード」で反映されます。",
    "「高画質モード」に切り替えます。",
};
const MessageLines kOwnEffect = {
    "現在表示中の写真は「個別に画質効果が設定」",
    "されています。この写真の「個別の画質効果設定」",
    "を解除して、全体の画質効果設定が反映される",
    "ようにしますか？",
};
const MessageLines kHistogramFastMode = {
    "現在、高速モードになっています。",
    "高速モードの際、ヒストグラム表示は",
    "常に手動表示（クリックで表示）になります。",
};
const MessageLines kSharpnessExplanation = {
    "「Lumika２」では、表示の際にシャープネスを掛けるため",
    "元の写真ファイルを書き換えることなく、シャープな表示",
    "での鑑賞が可能です。",
};

// The AskYesNo answer that lets a change go on; any other result stops it.
constexpr int kYes = 1;

// Holds the busy state for one scope; the destructor clears it on every way out.
class BusyCursor {
 public:
  explicit BusyCursor(ViewerHost& host) : host_(host) { host_.setBusy(true); }
  ~BusyCursor() { host_.setBusy(false); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  ViewerHost& host_;
};

// Steps 1 to 3 shared by the effect and the sharpness: captions, save, the fast-mode
// question and the question about the photo's own value. Returns false when the user
// stops; `previous` becomes the new global value once the switch to high quality has
// rendered with it.
bool confirmGlobalChange(ViewerHost& host, Prompter& prompter, int& previous, int newGlobal,
                         int DisplayedPhoto::*own, const MessageLines& fastLines,
                         const MessageLines& ownLines) {
  host.refreshModeCaptions();
  host.repaint();
  // Settings are saved before any question, so a refused question still leaves the new global
  // value saved.
  host.saveSettings();
  if (host.settings().qualityMode != 0) {
    // Any non-zero qualityMode counts as fast mode; refusing returns before anything is rendered.
    if (prompter.AskYesNo(fastLines) != kYes) return false;
    host.setQualityMode(0);
    // previous now equals newGlobal, so the caller sees no global change and renders only if the
    // own value changed too.
    previous = newGlobal;
  }
  DisplayedPhoto* photo = host.displayedPhoto();
  // own points at the member to test, sharpness or effect, so one body serves both commands.
  if (photo && photo->*own != 0) {
    if (prompter.AskYesNo(ownLines) != kYes) return false;
    photo->*own = 0;
  }
  return true;
}

}  // namespace

int effectiveSharpness(const DisplayedPhoto* photo, int globalLevel) {
  // A photo's own non-zero value overrides the global one; no photo, or 0, gives the global.
  return photo && photo->sharpness != 0 ? photo->sharpness : globalLevel;
}

int effectiveEffect(const DisplayedPhoto* photo, int globalEffect) {
  return photo && photo->effect != 0 ? photo->effect : globalEffect;
}

int nextEffect(int effect) {
  // Order 0, 1, 2, back to 0.
  switch (effect) {
    case 0:
      return 1;
    case 1:
      return 2;
    default:
      return 0;  // sepia and black and white go back to normal
  }
}

int nextSharpness(int level) {
  // Order 0, 16, 12, back to 0; any other level goes to 0.
  switch (level) {
    case 16:
      return 12;
    case 0:
      return 16;
    default:
      return 0;
  }
}

void SetGlobalSharpness(ViewerHost& host, Prompter& prompter, int previousLevel) {
  const DisplayedPhoto* shown = host.displayedPhoto();
  // Read before the confirmation, which may reset the photo's own value to 0.
  const int ownBefore = shown ? shown->sharpness : 0;
  const int global = host.settings().sharpness;
  if (!confirmGlobalChange(host, prompter, previousLevel, global, &DisplayedPhoto::sharpness,
                           kSharpnessFastMode, kOwnSharpness))
    return;
  DisplayedPhoto* photo = host.displayedPhoto();
  if (!photo || !photo->shown()) return;
  // Nothing the picture depends on changed: own value as before and global equal to the previous
  // one.
  if (photo->sharpness == ownBefore && global == previousLevel) return;
  BusyCursor busy(host);
  // A picture shown without sharpening can be sharpened where it is; one that was sharpened
  // must be rendered again from the photo.
  const int previousEffective = ownBefore != 0 ? ownBefore : previousLevel;
  // Example: own 0, previous global 0, new 16 gives sharpenOnly; previous global 12 gives a
  // rerender. Panorama mode always renders again.
  if (host.panoramaMode() || previousEffective >= 1)
    host.rerender();
  else
    host.sharpenOnly();
}

void SetGlobalEffect(ViewerHost& host, Prompter& prompter, int previousEffect) {
  const DisplayedPhoto* shown = host.displayedPhoto();
  const int ownBefore = shown ? shown->effect : 0;
  const int global = host.settings().colourEffect;
  if (!confirmGlobalChange(host, prompter, previousEffect, global, &DisplayedPhoto::effect,
                           kEffectFastMode, kOwnEffect))
    return;
  DisplayedPhoto* photo = host.displayedPhoto();
  if (!photo || !photo->shown()) return;
  if (photo->effect == ownBefore && global == previousEffect) return;
  BusyCursor busy(host);
  host.rerender();
}

void ChooseSharpness(ViewerHost& host, Prompter& prompter, int level) {
  host.checkSharpnessMenu(level);
  const int previous = host.settings().sharpness;
  // Written before SetGlobalSharpness, which reads this field as the new global.
  host.settings().sharpness = level;
  SetGlobalSharpness(host, prompter, previous);
}

void ChooseEffect(ViewerHost& host, Prompter& prompter, int effect) {
  host.checkEffectMenu(effect);
  const int previous = host.settings().colourEffect;
  host.settings().colourEffect = effect;
  SetGlobalEffect(host, prompter, previous);
}

void CycleEffect(ViewerHost& host, Prompter& prompter) {
  ChooseEffect(host, prompter, nextEffect(host.settings().colourEffect));
}

void CycleSharpness(ViewerHost& host, Prompter& prompter) {
  ChooseSharpness(host, prompter, nextSharpness(host.settings().sharpness));
}

void SetHistogramAutomatic(ViewerHost& host, Prompter& prompter) {
  host.settings().histogramMode = 1;
  host.saveSettings();
  // In fast mode the message takes the place of drawing; the automatic mode stays saved.
  if (host.settings().qualityMode != 0) {
    prompter.ShowMessageLines(kHistogramFastMode);
    return;
  }
  const DisplayedPhoto* photo = host.displayedPhoto();
  if (photo && photo->shown() && !host.histogramShown()) host.drawHistogram();
}

void SetHistogramOnClick(ViewerHost& host) {
  host.settings().histogramMode = 0;
  host.saveSettings();
}

void HistogramAreaClick(ViewerHost& host) {
  if (!host.ready()) return;
  const DisplayedPhoto* photo = host.displayedPhoto();
  // Nothing is drawn in panorama mode or when the histogram is already up.
  if (!photo || !photo->shown() || host.histogramShown() || host.panoramaMode()) return;
  BusyCursor busy(host);
  host.drawHistogram();
}

void ShowSharpnessExplanation(Prompter& prompter) {
  prompter.ShowMessageLines(kSharpnessExplanation);
}

}  // namespace lumika
