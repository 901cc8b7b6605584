// Snapshots: snap-NNN.txt (what the screen holds, as text) and snap-NNN.png
// (the picture) in the snapshot directory.
#pragma once

#include <string>

// The text of a snapshot of the current screen.
std::string SnapshotText();
// Writes the next snap-NNN.txt and snap-NNN.png.
void TakeSnapshot();
