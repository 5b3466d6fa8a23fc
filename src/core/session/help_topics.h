#pragma once
// The help window's topics and the two documents that the shell opens, with their files
// relative to the program's data folder.
#include <string>

namespace lumika {

enum class HelpTopic { kKeyboard, kNotes, kSupplement, kFirstUse };

struct HelpTopicInfo {
  const char* title;  // shown in the help window's title panel
  const char* file;   // relative to DataDir, "/" separated
};

const HelpTopicInfo& helpTopicInfo(HelpTopic topic);

inline constexpr char kManualDocument[] = "Manual/index.html";
inline constexpr char kHomePageDocument[] = "Homepage.html";

}  // namespace lumika
