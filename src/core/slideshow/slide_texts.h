#pragma once
// The texts the main window shows around a slideshow.
namespace lumika {

inline constexpr const char* kSlideRunCaption = "Lumika２（スライドショーMode）";
inline constexpr const char* kSlideRunStatus = "【スライドショー】";
inline constexpr const char* kSlideStopCaption = "Lumika２（スライドショー停止中）";
inline constexpr const char* kSlideStopStatus = "【スライド停止】";
inline constexpr const char* kMainCaption = "Lumika２";

// The status label once a show in the window has ended.
inline const char* slideEndStatus(bool photoShown, bool zoomed, int panoramaMode) {
  if (!photoShown) return "【写真未表示】";
  if (zoomed) return "【ズームモード】";
  if (panoramaMode >= 1 && panoramaMode <= 3) return "【パノラマ】";
  return "【通常モード】";
}

}  // namespace lumika
