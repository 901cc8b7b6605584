// The user's folders as the desktop names them (the user-dirs file of the
// XDG base directories: XDG_PICTURES_DIR="$HOME/Bilder").
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The folder of a key such as "XDG_DOCUMENTS_DIR", when the user-dirs file
// names one that exists.
std::optional<std::string> UserDirectory(std::string_view key);

// HOME, when it is set.
std::optional<std::string> HomeDirectory();

// The documents folder: the user-dirs file's, else HOME, else the current
// directory.
std::string DocumentsDirectory();
