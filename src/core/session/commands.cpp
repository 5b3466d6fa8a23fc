/*
 * Looks up a command's row by indexing the table with its id, and picks the explanation for the
 * source that started the command. The compile-time checks below keep that direct indexing valid.
 */
#include "core/session/commands.h"

#include <iterator>

namespace lumika {

namespace {

// Lets commandRow index the table by id without a search.
constexpr bool rowsInIdOrder() {
  for (size_t i = 0; i < std::size(kCommandTable); ++i)
    if (static_cast<size_t>(kCommandTable[i].id) != i) return false;
  return true;
}
static_assert(rowsInIdOrder(), "the command table has one row per id, in the order of the ids");
static_assert(static_cast<size_t>(CommandId::kCount) == std::size(kCommandTable),
              "every id has its row");

MessageLines linesOf(const ExplanationLines& lines) {
  MessageLines out;
  for (const char* line : lines)
    if (line) out.emplace_back(line);
  return out;
}

}  // namespace

const CommandRow& commandRow(CommandId id) {
  return kCommandTable[static_cast<size_t>(id)];
}

std::optional<MessageLines> explanationFor(CommandId id, CommandSource source) {
  const CommandRow& row = commandRow(id);
  // A key of the wide window and the wheel both fall through to the key text.
  const ExplanationLines& lines = source == CommandSource::kMenu     ? row.menuExplanation
                                  : source == CommandSource::kButton ? row.buttonExplanation
                                                                     : row.keyExplanation;
  // A null first line means the row has no text for this source.
  if (!lines[0]) return std::nullopt;
  return linesOf(lines);
}

}  // namespace lumika
