// 8-bit palette-indexed PNG files (snapshots, screenshots).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/picture.h"

// Writes width x height colour indexes with the given palette; false on failure.
bool WriteIndexedPng(const std::string& path, int width, int height,
                     std::span<const uint8_t> indexes, const Palette& palette);
bool WritePicturePng(const std::string& path, const Picture& picture);
