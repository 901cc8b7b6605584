#include "stat/poker/poker_model.h"

#include <cmath>

#include "platform/cp437.h"
#include "platform/language.h"
#include "platform/random.h"

int16_t RandomFace(PokerTestState& test, int16_t n) {
  if (test.generator == GeneratorKind::Internal)
    return static_cast<int16_t>(Random(static_cast<uint16_t>(n)));
  // 897 and 123456 share the factor 3: a short cycle, and too many full houses.
  test.ownSeed = (test.ownSeed * 897 + 2111) % 123456;
  return static_cast<int16_t>(std::trunc(n * (test.ownSeed / 123456.0)));
}

void ThrowDice(PokerTestState& test) {
  if (test.generator == GeneratorKind::Internal) {
    // RandomFace's choice made once a throw rather than once a die.
    const auto faces = static_cast<uint16_t>(test.faces);
    for (int16_t& die : test.dice) die = static_cast<int16_t>(Random(faces) + 1);
    return;
  }
  for (int16_t& die : test.dice) die = static_cast<int16_t>(RandomFace(test, test.faces) + 1);
}

int16_t PairCount(const std::array<int16_t, 5>& dice) {
  // The ten pairs j < k summed without branches: equal dice are rare and
  // unpredictable, and a throw should cost little more than its five draws.
  const auto& d = dice;
  const int pairs = (d[0] == d[1]) + (d[0] == d[2]) + (d[0] == d[3]) + (d[0] == d[4]) +
                    (d[1] == d[2]) + (d[1] == d[3]) + (d[1] == d[4]) + (d[2] == d[3]) +
                    (d[2] == d[4]) + (d[3] == d[4]);
  return static_cast<int16_t>(pairs);
}

void SimulateThrows(PokerTestState& test) {
  test.counts.fill(0);
  for (int32_t i = 1; i <= test.throwCount; ++i) {
    ThrowDice(test);
    ++test.counts[static_cast<size_t>(PairCount(test.dice))];
  }
}

double ExpectedCount(const PokerTestState& test, int pairCount) {
  return test.throwCount * test.probabilities[static_cast<size_t>(pairCount)];
}

void FillClassTable(PokerTestState& test) {
  struct ClassEntry {
    int16_t pairCount;
    double probability;  // out of 100000 throws of five fair ten-sided dice
    const char* name;
  };
  static constexpr std::array<ClassEntry, 7> kClasses{{
      {0, 0.3024, TrCtxLater("diagram", "all diff.")},
      {1, 0.504, TrCtxLater("diagram", "one pair")},
      {2, 0.108, TrCtxLater("diagram", "two pairs")},
      {3, 0.072, TrCtxLater("diagram", "drilling")},
      {4, 0.009, TrCtxLater("diagram", "full house")},
      {6, 0.0045, TrCtxLater("diagram", "poker")},
      {10, 0.0001, TrCtxLater("diagram", "grande")},
  }};
  test.probabilities.fill(0.0);
  test.classNames.fill(std::string());
  for (const ClassEntry& c : kClasses) {
    test.probabilities[static_cast<size_t>(c.pairCount)] = c.probability;
    test.classNames[static_cast<size_t>(c.pairCount)] = TrCtx("diagram", c.name);
  }
}
