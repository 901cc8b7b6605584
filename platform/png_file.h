// 8-bit palette-indexed PNG files (snapshots, screenshots).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/display.h"

// Writes width x height colour indexes with the given palette; false on failure.
bool WriteIndexedPng(const std::string& path, int width, int height,
                     std::span<const uint8_t> indexes, const Palette& palette);

// The picture of a frame as the window shows it before scaling: 720 x 400
// for text (9 x 16 cells), the mode's size for graphics. Returns the colour
// indexes and sets width, height and palette.
std::vector<uint8_t> RenderFrame(const Frame& frame, int& width, int& height, Palette& palette);
