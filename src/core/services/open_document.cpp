/*
 * Hands a path to the platform's opener; when that fails, shows a three-line message with the path
 * in the middle and returns false.
 */
#include "core/services/open_document.h"

#include "core/services/platform.h"
#include "core/services/prompter.h"

namespace lumika {

bool openDocumentOrTell(Platform& platform, Prompter& prompter, const std::string& path) {
  if (platform.openDocument(path)) return true;
  prompter.ShowMessageLines({"次の場所を開くプログラムが見つかりませんでした。", path,
                             "（デスクトップの「既定のアプリケーション」を設定してください）"});
  return false;
}

}  // namespace lumika
