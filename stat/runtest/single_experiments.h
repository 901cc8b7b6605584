// Single experiments: one series of 50 tosses after the other on the text
// screen, closed by the histogram of the series.
#pragma once

#include "stat/runtest/runtest_state.h"

// Returns in text mode with the normal cursor.
void SingleExperiments(RunTestState& state);
