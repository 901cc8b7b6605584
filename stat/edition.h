// The edition of the statistics program, fixed at build time: the colour
// edition (randtest) or the monochrome edition (randmono).
#pragma once

#ifndef KOLVARIN_MONOCHROME
#error "KOLVARIN_MONOCHROME must be set by the build (0 colour edition, 1 monochrome edition)"
#endif

inline constexpr bool kMonochrome = KOLVARIN_MONOCHROME != 0;

// The colour of the hot pieces of a prompt: yellow, or black on a
// monochrome screen.
inline constexpr int PromptHotColour = kMonochrome ? 0 : 14;
