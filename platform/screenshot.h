// Saved pictures of the screen (the window's Ctrl+F5): the frame in the 4:3
// proportion a display shows it in, saved into the user's pictures folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/picture.h"

// The picture in 4:3 at the size SavedPictureSize gives (720 x 400 text
// becomes 720 x 540), whatever the size of the display: its rows repeated by
// nearest neighbour, its colours those of the frame.
Picture FourByThreePicture(const Picture& picture);
// The rows of that picture of a frame: the frame row each shows.
std::vector<int> SavedPictureRows(int frameWidth, int frameHeight);


// The user's pictures folder (XDG_PICTURES_DIR of the user-dirs file), or
// the current directory when there is none.
std::string PicturesDirectory();

// Saves the picture as kolvarin-NNN.png (the first number not yet taken) in
// the directory; the file's path, or nullopt when it could not be written.
std::optional<std::string> SaveScreenshot(const Picture& picture, const std::string& directory);
