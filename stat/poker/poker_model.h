// The poker test's model: the state of one visit, the two generators that
// throw the five dice, the classification of a throw by its pair count, the
// simulation of N throws and the expected counts.
#pragma once

#include <array>
#include <cstdint>
#include <string>

enum class GeneratorKind : int16_t {
  Internal = 0,     // the runtime's uniform generator
  SelfDefined = 1,  // the program's own, poor generator
};

// Counts, probabilities and class names are indexed by the pair count 0..10.
inline constexpr int kPairCountSlots = 11;
// The pair counts of the seven classes, in the order the screens show them.
inline constexpr std::array<int16_t, 7> kClassPairCounts{0, 1, 2, 3, 4, 6, 10};
inline constexpr int16_t kMaxThrows = 30000;

struct PokerTestState {
  int16_t throwCount = 0;  // N, 1..30000
  int16_t faces = 10;
  GeneratorKind generator = GeneratorKind::Internal;
  int32_t ownSeed = 13;           // the self-defined generator's state
  std::array<int16_t, 5> dice{};  // the throw just made, each 1..faces
  std::array<int32_t, kPairCountSlots> counts{};
  std::array<double, kPairCountSlots> probabilities{};
  std::array<std::string, kPairCountSlots> classNames{};  // CP437
  int16_t tableDecimals = 0;
};

// One value 0..n-1 from the generator the state selects.
int16_t RandomFace(PokerTestState& test, int16_t n);
// Five dice, in order, each RandomFace(faces) + 1.
void ThrowDice(PokerTestState& test);
// The number of equal pairs among the five dice: 0, 1, 2, 3, 4, 6 or 10.
int16_t PairCount(const std::array<int16_t, 5>& dice);
// Clears the counts, then throws throwCount times and counts each class.
void SimulateThrows(PokerTestState& test);
// throwCount * probabilities[pairCount], not rounded.
double ExpectedCount(const PokerTestState& test, int pairCount);
// The class names and theoretical probabilities of the seven classes.
void FillClassTable(PokerTestState& test);
