/*
 * Builds the about box's fixed lines and hands them to the prompter, which shows them as one
 * message window.
 */
#include "core/session/about.h"

namespace lumika {

MessageLines AboutLines() {
  return {
      "「Lumika２」　Linux版　バージョン 2.0",
      "このLinux版は、Qt 6 を使って作り直したものです。",
      "写真ファイルそのものを書き換えることはありません。",
      "",
      "使い方は「ヘルプ」メニュー、または『F1』キーで",
      "表示される操作表をご覧ください。",
  };
}

void ShowAbout(Prompter& prompter) { prompter.ShowMessageLines(AboutLines()); }

}  // namespace lumika
