// A time of day as the clock gives it, to the hundredth of a second.
#pragma once

struct TimeOfDay {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  int hundredths = 0;
};
