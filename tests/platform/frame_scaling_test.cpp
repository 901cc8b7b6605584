// The one fit of a frame to a display and the size of a saved picture.
#include "platform/frame_scaling.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ostream>
#include <string>

void PrintTo(const Rect& r, std::ostream* os) {
  *os << r.w << " x " << r.h << " at " << r.x << "," << r.y;
}

namespace {

struct Size {
  int w, h;
};
// The frames a program shows: text, VGA, EGA and CGA graphics.
constexpr std::array<Size, 4> kFrames{{{720, 400}, {640, 480}, {640, 350}, {640, 200}}};

TEST(FrameScaling, TheScreenFillsTheLargestFourByThreeAreaForEveryFrame) {
  struct Case {
    Size area;
    Rect screen;  // expected
  };
  const Case cases[] = {
      {{1366, 768}, {171, 0, 1024, 768}},    // a laptop
      {{1920, 1080}, {240, 0, 1440, 1080}},  // a monitor
      {{390, 844}, {0, 276, 390, 292}},      // a phone upright
      {{844, 390}, {162, 0, 520, 390}},      // the phone on its side
      {{1280, 960}, {0, 0, 1280, 960}},      // exactly 4:3
      {{1600, 1200}, {0, 0, 1600, 1200}},    // exactly 4:3, larger than any whole number
      {{7, 5}, {0, 0, 7, 5}},                // tiny
      {{1, 1}, {0, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.area.w) + " x " + std::to_string(c.area.h);
    for (const Size frame : kFrames) {
      const ScreenFit fit = FitScreen(frame.w, frame.h, c.area.w, c.area.h);
      const std::string label =
          what + ", frame " + std::to_string(frame.w) + " x " + std::to_string(frame.h);
      // The same place for text and graphics.
      EXPECT_EQ(fit.screen, c.screen) << label;
      const Rect& s = fit.screen;
      EXPECT_LE(s.x + s.w, c.area.w) << label;
      EXPECT_LE(s.y + s.h, c.area.h) << label;
      EXPECT_LE(std::abs(2 * s.x + s.w - c.area.w), 1) << label << ": not centred";
      EXPECT_LE(std::abs(2 * s.y + s.h - c.area.h), 1) << label << ": not centred";
      // 4:3 to within a pixel's rounding, and at least 95 % of the dimension
      // that limits it.
      EXPECT_LT(std::abs(3 * s.w - 4 * s.h), 4) << label;
      EXPECT_TRUE(s.w * 100 >= 95 * c.area.w || s.h * 100 >= 95 * c.area.h) << label;
    }
  }
}

TEST(FrameScaling, PreScalesByTheLargestWholeNumbersThatStayWithinTheScreen) {
  struct Case {
    Size frame, area;
    int preScaleX, preScaleY;
  };
  const Case cases[] = {
      {{720, 400}, {1920, 1080}, 2, 2},  // 1440 x 800, then smoothly to 1440 x 1080
      {{640, 480}, {1920, 1080}, 2, 2},  // exactly twice: nothing left to smooth
      {{640, 350}, {1920, 1080}, 2, 3}, {{720, 400}, {1366, 768}, 1, 1},
      {{640, 480}, {1366, 768}, 1, 1},  {{640, 200}, {1366, 768}, 1, 3},
      {{720, 400}, {2880, 2160}, 4, 5},  // a 4K-class screen at twice the density
      {{720, 400}, {390, 844}, 1, 1},    // smaller than the frame: never below once
      {{640, 480}, {7, 5}, 1, 1},
  };
  for (const Case& c : cases) {
    const ScreenFit fit = FitScreen(c.frame.w, c.frame.h, c.area.w, c.area.h);
    const std::string label = std::to_string(c.frame.w) + " x " + std::to_string(c.frame.h) +
                              " in " + std::to_string(c.area.w) + " x " + std::to_string(c.area.h);
    EXPECT_EQ(fit.preScaleX, c.preScaleX) << label;
    EXPECT_EQ(fit.preScaleY, c.preScaleY) << label;
    // Whole numbers that keep the frame within the screen where it is larger,
    // the next one would not.
    if (fit.screen.w >= c.frame.w) {
      EXPECT_LE(c.frame.w * fit.preScaleX, fit.screen.w) << label;
      EXPECT_GT(c.frame.w * (fit.preScaleX + 1), fit.screen.w) << label;
    }
    if (fit.screen.h >= c.frame.h) {
      EXPECT_LE(c.frame.h * fit.preScaleY, fit.screen.h) << label;
      EXPECT_GT(c.frame.h * (fit.preScaleY + 1), fit.screen.h) << label;
    }
  }
}

TEST(FrameScaling, ASavedPictureIsTheFrameInFourByThreeAtItsOwnWidth) {
  struct Case {
    Size frame, saved;
  };
  const Case cases[] = {{{720, 400}, {720, 540}},
                        {{640, 480}, {640, 480}},
                        {{640, 350}, {640, 480}},
                        {{640, 200}, {640, 480}},
                        {{0, 400}, {0, 0}}};
  for (const Case& c : cases) {
    const Rect saved = SavedPictureSize(c.frame.w, c.frame.h);
    EXPECT_EQ(saved.w, c.saved.w) << c.frame.w << " x " << c.frame.h;
    EXPECT_EQ(saved.h, c.saved.h) << c.frame.w << " x " << c.frame.h;
  }
}

}  // namespace
