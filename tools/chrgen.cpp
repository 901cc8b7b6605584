// Build-time generator of the stroked ".CHR" fonts (format in docs/chr-format.md)
// from a Hershey font in ".jhf" form. The Hershey sets hold ASCII 32..126; the
// German letters, the sharp s and a few signs the programs print are composed
// here from the font's own strokes.
//
//   kolvarin_chrgen INPUT_JHF OUTPUT_CHR CAP_PIXELS_AT_SIZE_4 STEM_STROKES WIDTH_PERCENT
//
// STEM_STROKES is how many parallel lines the font draws a stem with (3 for
// the triplex face, 1 for the single-line faces); the composed sharp s follows it.
// WIDTH_PERCENT narrows (below 100) or widens the glyphs and their advances
// against the Hershey design, so that a face fits the layouts it serves at the
// height CAP_PIXELS_AT_SIZE_4 gives it.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// Hershey coordinates: x to the right, y downwards, both relative to 'R'.
struct Point {
  int x = 0;
  int y = 0;
};
using Stroke = std::vector<Point>;

struct Glyph {
  int left = 0;   // left margin: the glyph's origin
  int right = 0;  // right margin: the next glyph's origin
  std::vector<Stroke> strokes;
};

struct Error {
  std::string message;
};

struct Box {
  int minX = 1000, minY = 1000, maxX = -1000, maxY = -1000;
  bool Empty() const { return minX > maxX; }
  void Add(Point p) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
};

Box Bounds(const std::vector<Stroke>& strokes) {
  Box box;
  for (const Stroke& stroke : strokes) {
    for (Point p : stroke) box.Add(p);
  }
  return box;
}

// Reads the glyph records in file order. A record starts with a 5-column glyph
// number and a 3-column pair count; when its pairs do not fit on the line they
// continue on the following lines.
std::vector<Glyph> ReadJhf(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw Error{"cannot open " + path};
  std::vector<Glyph> glyphs;
  std::string line;
  int lineNumber = 0;
  auto nextLine = [&]() -> bool {
    if (!std::getline(file, line)) return false;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  };
  while (nextLine()) {
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    if (line.size() < 8) throw Error{path + ":" + std::to_string(lineNumber) + ": short record"};
    int pairs = 0;
    try {
      pairs = std::stoi(line.substr(5, 3));
    } catch (const std::exception&) {
      throw Error{path + ":" + std::to_string(lineNumber) + ": bad pair count"};
    }
    if (pairs < 1) throw Error{path + ":" + std::to_string(lineNumber) + ": no margins"};
    std::string data = line.substr(8);
    const size_t needed = static_cast<size_t>(pairs) * 2;
    while (data.size() < needed) {
      if (!nextLine()) throw Error{path + ": file ends inside a record"};
      data += line;
    }
    data.resize(needed);

    Glyph glyph;
    glyph.left = data[0] - 'R';
    glyph.right = data[1] - 'R';
    Stroke current;
    for (size_t i = 2; i < needed; i += 2) {
      if (data[i] == ' ' && data[i + 1] == 'R') {
        if (!current.empty()) glyph.strokes.push_back(std::move(current));
        current.clear();
        continue;
      }
      current.push_back({data[i] - 'R', data[i + 1] - 'R'});
    }
    if (!current.empty()) glyph.strokes.push_back(std::move(current));
    glyphs.push_back(std::move(glyph));
  }
  return glyphs;
}

std::vector<Stroke> Shifted(const std::vector<Stroke>& strokes, int dx, int dy) {
  std::vector<Stroke> result = strokes;
  for (Stroke& stroke : result) {
    for (Point& p : stroke) {
      p.x += dx;
      p.y += dy;
    }
  }
  return result;
}

void Append(std::vector<Stroke>& to, const std::vector<Stroke>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

class Composer {
 public:
  explicit Composer(const std::map<int, Glyph>& ascii) : ascii_(ascii) {
    const Box t = Bounds(At('T').strokes);
    if (t.Empty()) throw Error{"the font has no capital T"};
    baseline_ = t.maxY;
    capTop_ = t.minY;
    xHeightTop_ = Bounds(At('x').strokes).minY;
    // The dot of the i: the strokes above the x-height.
    for (const Stroke& stroke : At('i').strokes) {
      bool above = true;
      for (Point p : stroke) above = above && p.y < xHeightTop_;
      if (above) dot_.push_back(stroke);
    }
    if (dot_.empty()) throw Error{"the font's i has no dot"};
  }

  int Baseline() const { return baseline_; }
  int CapTop() const { return capTop_; }

  const Glyph& At(int code) const {
    const auto it = ascii_.find(code);
    if (it == ascii_.end()) throw Error{"the font lacks ASCII " + std::to_string(code)};
    return it->second;
  }

  // The base letter with two dots: for a small letter at the height of the
  // dot of the i, for a capital just above the cap height.
  Glyph Umlaut(int base) const {
    Glyph glyph = At(base);
    const bool capital = base >= 'A' && base <= 'Z';
    const Box letter = Bounds(glyph.strokes);
    const Box dot = Bounds(dot_);
    const int centreX = (letter.minX + letter.maxX) / 2;
    const int dotCentreX = (dot.minX + dot.maxX) / 2;
    const int spacing = capital ? 4 : 3;
    const int dy = capital ? (capTop_ - 2) - dot.maxY : 0;
    for (int side : {-1, 1}) {
      Append(glyph.strokes, Shifted(dot_, centreX - dotCentreX + side * spacing, dy));
    }
    return glyph;
  }

  // A sign over a bar: the sign squeezed into the upper part of its height,
  // the font's own minus sign as the bar near the baseline (">" gives the
  // greater-or-equal sign, "+" the plus-minus sign).
  Glyph OverBar(int base) const {
    Glyph glyph = At(base);
    const Box sign = Bounds(glyph.strokes);
    const int height = sign.maxY - sign.minY;
    const int squeezed = height * 2 / 3;
    for (Stroke& stroke : glyph.strokes) {
      for (Point& p : stroke) {
        p.y = sign.minY + ((p.y - sign.minY) * squeezed * 2 + height) / (2 * height);
      }
    }
    const std::vector<Stroke>& minus = At('-').strokes;
    const Box bar = Bounds(minus);
    const int barBottom = std::min(baseline_ - 1, sign.maxY);
    std::vector<Stroke> placed = Shifted(minus, 0, barBottom - bar.maxY);
    // Cut the bar to the sign's width so it does not run into the margins.
    for (Stroke& stroke : placed) {
      for (Point& p : stroke) p.x = std::clamp(p.x, sign.minX, sign.maxX);
    }
    Append(glyph.strokes, placed);
    return glyph;
  }

  // The sharp s: a stem rising from the baseline into an arch, a small upper
  // bowl closing at the waist and a larger lower bowl ending at the baseline.
  // Drawn on the stem of the b; a multi-line face gets parallel lines.
  Glyph SharpS(int stemStrokes) const {
    const Glyph& b = At('b');
    // The b's leftmost ink is its stem (the serif sits to its left in a
    // serif face, so take the stem line reaching the baseline).
    int stemX = 1000;
    for (const Stroke& stroke : b.strokes) {
      if (stroke.size() >= 2 && stroke.front().x == stroke.back().x &&
          std::abs(stroke.front().y - stroke.back().y) > (baseline_ - capTop_) / 2) {
        stemX = std::min(stemX, stroke.front().x);
      }
    }
    if (stemX == 1000) throw Error{"cannot find the stem of the b"};
    // Offsets from the stem on the 21-unit cap height of these faces, scaled
    // to this font's cap height.
    static constexpr std::array<Point, 21> kPath = {
        {{0, 21},  {0, 5},   {1, 2},   {2, 1},   {4, 0},   {7, 0},  {9, 1},
         {10, 2},  {11, 4},  {11, 6},  {10, 8},  {8, 9},   {6, 9},  {9, 10},
         {12, 12}, {13, 15}, {13, 17}, {12, 19}, {10, 21}, {7, 21}, {5, 20}}};
    const int cap = baseline_ - capTop_;
    auto place = [&](Point p, int dx) {
      return Point{stemX + dx + (p.x * cap + 10) / 21, capTop_ + (p.y * cap + 10) / 21};
    };
    Glyph glyph;
    glyph.left = b.left;
    glyph.right = b.right + 1;
    for (int line = 0; line < stemStrokes; ++line) {
      // The stem gets every line; the curve only the first two so it stays
      // lighter than the stem, as the face's own bowls are.
      Stroke stem{place(kPath[0], line), place(kPath[1], line)};
      glyph.strokes.push_back(stem);
      if (line < 2) {
        Stroke curve;
        for (size_t i = 1; i < kPath.size(); ++i) curve.push_back(place(kPath[i], line));
        glyph.strokes.push_back(curve);
      }
    }
    if (stemStrokes > 1) {
      // The foot serif of the face's stems.
      glyph.strokes.push_back({{stemX - 3, baseline_}, {stemX + stemStrokes + 1, baseline_}});
    }
    return glyph;
  }

 private:
  const std::map<int, Glyph>& ascii_;
  int baseline_ = 0;
  int capTop_ = 0;
  int xHeightTop_ = 0;
  std::vector<Stroke> dot_;
};

void PutU16(std::vector<uint8_t>& out, size_t value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// A coordinate must fit a signed byte other than -128 (the pen-up marker).
uint8_t Coordinate(int value, int code) {
  if (value < -127 || value > 127) {
    throw Error{"coordinate " + std::to_string(value) + " of character " + std::to_string(code) +
                " does not fit the file"};
  }
  return static_cast<uint8_t>(static_cast<int8_t>(value));
}

// From Hershey units to the file's font units. The file's unit is a third
// of the Hershey unit, so that narrowing the glyphs moves their points and
// advances by small steps instead of whole Hershey units (which would merge
// the triplex face's parallel lines and add up along a line of text).
struct UnitScale {
  static constexpr int kSubdivision = 3;
  int widthPercent = 100;
  // A horizontal distance, rounded to the nearest unit, halves away from zero.
  int X(int hershey) const {
    const int scaled = hershey * kSubdivision * widthPercent;
    return (scaled >= 0 ? scaled + 50 : scaled - 50) / 100;
  }
  static int Y(int hershey) { return hershey * kSubdivision; }
};

std::vector<uint8_t> Encode(const std::map<int, Glyph>& glyphs, int baseline, int capHeight,
                            int capPixels, const UnitScale& unit) {
  std::vector<uint8_t> out = {'K', 'C', 'H', 'R', 1};
  out.push_back(static_cast<uint8_t>(capHeight));
  out.push_back(static_cast<uint8_t>(capPixels));
  out.push_back(0);  // reserved
  PutU16(out, glyphs.size());
  for (const auto& [code, glyph] : glyphs) {
    const int advance = unit.X(glyph.right - glyph.left);
    if (advance < 0 || advance > 255) throw Error{"bad advance of " + std::to_string(code)};
    size_t points = 0;
    for (const Stroke& stroke : glyph.strokes) points += stroke.size() + 1;
    if (points > 0) --points;  // no pen-up after the last stroke
    if (points > 0xFFFF) throw Error{"too many points in " + std::to_string(code)};
    out.push_back(static_cast<uint8_t>(code));
    out.push_back(static_cast<uint8_t>(advance));
    PutU16(out, points);
    bool first = true;
    for (const Stroke& stroke : glyph.strokes) {
      if (!first) {
        out.push_back(0x80);
        out.push_back(0x80);
      }
      first = false;
      for (Point p : stroke) {
        out.push_back(Coordinate(unit.X(p.x - glyph.left), code));
        out.push_back(Coordinate(UnitScale::Y(baseline - p.y), code));
      }
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr,
                 "usage: %s INPUT_JHF OUTPUT_CHR CAP_PIXELS_AT_SIZE_4 STEM_STROKES WIDTH_PERCENT\n",
                 argv[0]);
    return 2;
  }
  const std::string input = argv[1];
  const std::string output = argv[2];
  try {
    const int capPixels = std::stoi(argv[3]);
    const int stemStrokes = std::stoi(argv[4]);
    const UnitScale unit{std::stoi(argv[5])};
    if (capPixels < 1 || capPixels > 255 || stemStrokes < 1 || stemStrokes > 5 ||
        unit.widthPercent < 25 || unit.widthPercent > 200) {
      throw Error{"bad calibration arguments"};
    }
    const std::vector<Glyph> records = ReadJhf(input);
    // The records run from the space up; anything after the tilde is not ASCII.
    std::map<int, Glyph> ascii;
    for (size_t i = 0; i < records.size() && 32 + i <= 126; ++i) {
      ascii[32 + static_cast<int>(i)] = records[i];
    }
    if (ascii.size() != 95) throw Error{input + " does not hold the 95 ASCII characters"};

    const Composer composer(ascii);
    std::map<int, Glyph> glyphs = ascii;
    Glyph blank = ascii.at(' ');
    blank.strokes.clear();
    glyphs[0x00] = blank;
    glyphs[0xFF] = blank;  // no-break space
    glyphs[0x84] = composer.Umlaut('a');
    glyphs[0x94] = composer.Umlaut('o');
    glyphs[0x81] = composer.Umlaut('u');
    glyphs[0x8E] = composer.Umlaut('A');
    glyphs[0x99] = composer.Umlaut('O');
    glyphs[0x9A] = composer.Umlaut('U');
    glyphs[0xE1] = composer.SharpS(stemStrokes);
    glyphs[0xF1] = composer.OverBar('+');
    glyphs[0xF2] = composer.OverBar('>');
    glyphs[0xF3] = composer.OverBar('<');

    const int capHeight = UnitScale::Y(composer.Baseline() - composer.CapTop());
    if (capHeight < 1 || capHeight > 255) throw Error{"bad cap height"};
    const std::vector<uint8_t> bytes =
        Encode(glyphs, composer.Baseline(), capHeight, capPixels, unit);

    // Written through a temporary so an interrupted run leaves no half file.
    const std::string temporary = output + ".tmp";
    {
      std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
      file.write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
      if (!file) throw Error{"cannot write " + temporary};
    }
    std::filesystem::rename(temporary, output);
  } catch (const Error& error) {
    std::fprintf(stderr, "kolvarin_chrgen: %s\n", error.message.c_str());
    return 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "kolvarin_chrgen: %s\n", error.what());
    return 1;
  }
  return 0;
}
