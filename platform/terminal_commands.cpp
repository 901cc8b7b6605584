/*
 * Runs the save that a key command asks for and returns its outcome as a notice.
 */
#include "platform/terminal_commands.h"

#include <filesystem>
#include <optional>

#include "platform/data_files.h"
#include "platform/language.h"
#include "platform/lesson.h"
#include "platform/user_dirs.h"

std::string CarryOutUserCommand(pc::KeyAction command) {
  if (command == pc::KeyAction::SaveData) return SaveCurrentTables();
  if (command != pc::KeyAction::SaveLesson) return {};
  const std::string dir = DocumentsDirectory();
  const std::optional<std::string> path = SaveLessonSoFar(dir);
  // With an error code, absolute does not throw: if it fails, the notice just ends without a path.
  std::error_code ec;
  return path ? TrUtf8("Lektion gespeichert: ") +
                    std::filesystem::absolute(*path, ec).lexically_normal().string()
              : TrUtf8("Lektion nicht gespeichert: ") + dir + TrUtf8(" ist nicht beschreibbar");
}
