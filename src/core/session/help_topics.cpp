/*
 * Maps each help topic to a fixed title and data-folder file, held in function-local statics so
 * the returned reference stays valid for the whole run.
 */
#include "core/session/help_topics.h"

namespace lumika {

const HelpTopicInfo& helpTopicInfo(HelpTopic topic) {
  static const HelpTopicInfo kKeyboard{"◎キーボードでの操作一覧", "Lmkdat/Keybord.txt"};
  static const HelpTopicInfo kNotes{"◎使用上の注意点", "Lmkdat/Chuui.txt"};
  static const HelpTopicInfo kSupplement{"◎より楽しく使うための補足説明", "Lmkdat/Hosoku.txt"};
  static const HelpTopicInfo kFirstUse{"◎「Lumika２」を使ってできること", "Lmkdat/Hajimete.txt"};
  switch (topic) {
    case HelpTopic::kKeyboard:
      return kKeyboard;
    case HelpTopic::kNotes:
      return kNotes;
    case HelpTopic::kSupplement:
      return kSupplement;
    case HelpTopic::kFirstUse:
      return kFirstUse;
  }
  // Reached only for a value outside the four enumerators; it falls back to the first-use topic.
  return kFirstUse;
}

}  // namespace lumika
