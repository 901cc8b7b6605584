// Build-time generator of the bitmap glyph tables: renders the 256 CP437
// characters of two pixel-outline fonts (the 8 x 16 VGA text font and the 8 x 8
// graphics font) without anti-aliasing at their native pixel size and writes a
// C++ source defining VgaGlyph() and BitmapGlyph().
//
//   kolvarin_glyphgen VGA_TTF GRAPHICS_TTF OUTPUT_CPP

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437_table.h"

namespace {

constexpr int kCellWidth = 8;

struct LibraryCloser {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryCloser>;
using Face = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;

// One glyph: a row a byte, bit 7 the leftmost column.
using Rows = std::vector<uint8_t>;

struct RenderError {
  std::string message;
};

// Renders all 256 codes of one font into cells of kCellWidth x cellHeight.
std::vector<Rows> RenderFont(FT_Library library, const std::string& path, int cellHeight) {
  FT_Face rawFace = nullptr;
  if (FT_New_Face(library, path.c_str(), 0, &rawFace) != 0) {
    throw RenderError{"cannot open font " + path};
  }
  Face face(rawFace);
  if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(cellHeight)) != 0) {
    throw RenderError{"cannot set the pixel size of " + path};
  }
  // The cell runs from the ascender down to the descender; a font whose
  // vertical extent is not exactly one cell at this size is not a cell font.
  const long ascender = face->size->metrics.ascender / 64;
  const long descender = face->size->metrics.descender / 64;
  if (ascender - descender != cellHeight) {
    throw RenderError{path + ": ascender " + std::to_string(ascender) + " and descender " +
                      std::to_string(descender) + " do not span a cell of " +
                      std::to_string(cellHeight) + " rows"};
  }

  std::vector<Rows> glyphs(256, Rows(static_cast<size_t>(cellHeight), 0));
  for (size_t code = 1; code < 256; ++code) {
    const FT_UInt index = FT_Get_Char_Index(face.get(), kCp437ToUnicode[code]);
    if (index == 0) {
      std::fprintf(stderr, "%s: no glyph for CP437 %02zXh (U+%04X), left blank\n", path.c_str(),
                   code, static_cast<unsigned>(kCp437ToUnicode[code]));
      continue;
    }
    // No hinting: the outlines lie on the pixel grid already, and the hinter
    // would only move edges.
    if (FT_Load_Glyph(face.get(), index,
                      FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_NO_HINTING) != 0) {
      throw RenderError{path + ": cannot render CP437 " + std::to_string(code)};
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.rows > 0 && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
      throw RenderError{path + ": glyph not rendered as a one-bit bitmap"};
    }
    for (unsigned r = 0; r < bitmap.rows; ++r) {
      const unsigned char* line = bitmap.buffer + static_cast<ptrdiff_t>(r) * bitmap.pitch;
      for (unsigned c = 0; c < bitmap.width; ++c) {
        if (((line[c / 8] >> (7 - c % 8)) & 1) == 0) continue;
        const long row = ascender - slot->bitmap_top + static_cast<long>(r);
        const long column = slot->bitmap_left + static_cast<long>(c);
        if (row < 0 || row >= cellHeight || column < 0 || column >= kCellWidth) {
          throw RenderError{path + ": CP437 " + std::to_string(code) +
                            " has a pixel outside the cell"};
        }
        glyphs[code][static_cast<size_t>(row)] |= static_cast<uint8_t>(0x80u >> column);
      }
    }
  }
  return glyphs;
}

// Catches an offset or scale error before it reaches the screen: the full
// block must fill the cell and the half blocks must tile it.
void CheckCells(const std::string& path, const std::vector<Rows>& glyphs) {
  const Rows& full = glyphs[0xDB];
  for (uint8_t row : full) {
    if (row != 0xFF) throw RenderError{path + ": the full block does not fill the cell"};
  }
  const Rows& upper = glyphs[0xDF];
  const Rows& lower = glyphs[0xDC];
  for (size_t r = 0; r < full.size(); ++r) {
    if ((upper[r] ^ lower[r]) != 0xFF) {
      throw RenderError{path + ": the upper and lower half blocks do not tile the cell"};
    }
  }
  const Rows& left = glyphs[0xDD];
  const Rows& right = glyphs[0xDE];
  for (size_t r = 0; r < full.size(); ++r) {
    if (left[r] != 0xF0 || right[r] != 0x0F) {
      throw RenderError{path + ": the left and right half blocks are not four columns wide"};
    }
  }
}

void WriteTable(std::ostream& out, const char* name, const std::vector<Rows>& glyphs) {
  const size_t height = glyphs[0].size();
  out << "constexpr std::array<std::array<uint8_t, " << height << ">, 256> " << name << " = {{\n";
  for (size_t code = 0; code < glyphs.size(); ++code) {
    out << "    {{";
    for (size_t r = 0; r < height; ++r) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(glyphs[code][r]));
      out << (r == 0 ? "" : ", ") << hex;
    }
    char comment[16];
    std::snprintf(comment, sizeof comment, "%02Xh", static_cast<unsigned>(code));
    out << "}},  // " << comment << "\n";
  }
  out << "}};\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s VGA_TTF GRAPHICS_TTF OUTPUT_CPP\n", argv[0]);
    return 2;
  }
  const std::string vgaPath = argv[1];
  const std::string bitmapPath = argv[2];
  const std::string outputPath = argv[3];

  FT_Library rawLibrary = nullptr;
  if (FT_Init_FreeType(&rawLibrary) != 0) {
    std::fprintf(stderr, "cannot initialise FreeType\n");
    return 1;
  }
  Library library(rawLibrary);

  std::ostringstream out;
  try {
    const std::vector<Rows> vga = RenderFont(library.get(), vgaPath, 16);
    CheckCells(vgaPath, vga);
    const std::vector<Rows> bitmap = RenderFont(library.get(), bitmapPath, 8);
    CheckCells(bitmapPath, bitmap);

    out << "// Generated at build time by kolvarin_glyphgen from "
        << std::filesystem::path(vgaPath).filename().string() << " and "
        << std::filesystem::path(bitmapPath).filename().string() << ". Do not edit.\n"
        << "#include <array>\n#include <cstdint>\n\n#include \"platform/fonts.h\"\n\nnamespace "
           "{\n\n";
    WriteTable(out, "kVgaGlyphs", vga);
    out << "\n";
    WriteTable(out, "kBitmapGlyphs", bitmap);
    out << "\n}  // namespace\n\n"
        << "const std::array<uint8_t, 16>& VgaGlyph(uint8_t code) { return kVgaGlyphs[code]; }\n\n"
        << "const std::array<uint8_t, 8>& BitmapGlyph(uint8_t code) { return kBitmapGlyphs[code]; "
           "}\n";
  } catch (const RenderError& error) {
    std::fprintf(stderr, "kolvarin_glyphgen: %s\n", error.message.c_str());
    return 1;
  }

  // Written through a temporary so an interrupted run leaves no half table.
  const std::string temporary = outputPath + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << out.str();
    if (!file) {
      std::fprintf(stderr, "kolvarin_glyphgen: cannot write %s\n", temporary.c_str());
      return 1;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, outputPath, error);
  if (error) {
    std::fprintf(stderr, "kolvarin_glyphgen: cannot write %s\n", outputPath.c_str());
    return 1;
  }
  return 0;
}
