// Screenshots of what a display shows (the window's Ctrl+F5): the picture in
// its 4:3 proportion, saved into the user's pictures folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/picture.h"

// The picture as a display of width x height shows it: scaled by a whole
// number across and stretched down to 4:3 (720 x 400 text becomes 720 x 540),
// nearest neighbour, at least once its own size.
Picture FourByThreePicture(const Picture& picture, int width, int height);

// The folder the user-dirs file names (XDG_PICTURES_DIR, XDG_DOCUMENTS_DIR),
// when it exists.
std::optional<std::string> XdgUserDirectory(std::string_view name);

// The user's pictures folder (XDG_PICTURES_DIR of the user-dirs file), or
// the current directory when there is none.
std::string PicturesDirectory();

// Saves the picture as kolvarin-NNN.png (the first number not yet taken) in
// the directory; the file's path, or nullopt when it could not be written.
std::optional<std::string> SaveScreenshot(const Picture& picture, const std::string& directory);
