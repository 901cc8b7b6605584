// The data behind the poker test's results, as the tables its screens
// publish.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data_tables.h"
#include "platform/language.h"
#include "stat/poker/chi_square.h"
#include "stat/poker/poker_model.h"

// The tables' names and headers, and the words in their cells.
inline constexpr TableHeading<7> kPokerTable{
    TrCtxLater("table", "poker-tabelle"),
    {TrCtxLater("table", "Wiederholung"), TrCtxLater("table", "Generator"),
     TrCtxLater("table", "N"), TrCtxLater("table", "Klasse"),
     TrCtxLater("table", "Wahrscheinlichkeit"), TrCtxLater("table", "erwartet"),
     TrCtxLater("table", "beobachtet")}};
inline constexpr TableHeading<4> kChiSquareClassesTable{
    TrCtxLater("table", "chi-quadrat"),
    {TrCtxLater("table", "Klasse"), TrCtxLater("table", "beobachtet"),
     TrCtxLater("table", "erwartet"), TrCtxLater("table", "Beitrag (b − e)² / e")}};
inline constexpr TableHeading<7> kChiSquareResultTable{
    TrCtxLater("table", "chi-quadrat-ergebnis"),
    {TrCtxLater("table", "Chi-Quadrat"), TrCtxLater("table", "Freiheitsgrade"),
     TrCtxLater("table", "kritischer Wert 95 %"), TrCtxLater("table", "99 %"),
     TrCtxLater("table", "99,9 %"), TrCtxLater("table", "p-Wert"), TrCtxLater("table", "Urteil")}};
inline constexpr std::string_view kInternalGeneratorName =
    TrCtxLater("table", "interner Zufallsgenerator");
inline constexpr std::string_view kSelfDefinedGeneratorName =
    TrCtxLater("table", "2. Zufallsgenerator");
// The classes in the order of the screens, by the index kClassPairCounts gives.
inline constexpr std::array<std::string_view, 7> kClassCaptions{
    TrCtxLater("table", "all different"), TrCtxLater("table", "one pair"),
    TrCtxLater("table", "two pairs"),     TrCtxLater("table", "drilling"),
    TrCtxLater("table", "full house"),    TrCtxLater("table", "poker"),
    TrCtxLater("table", "grande")};
inline constexpr std::string_view kMergedFromFullHouse =
    TrCtxLater("table", "full house + poker + grande");
inline constexpr std::string_view kMergedFromPoker = TrCtxLater("table", "poker + grande");

// One throw series as the result table showed it.
struct PokerSeries {
  GeneratorKind generator = GeneratorKind::Internal;
  int16_t throwCount = 0;
  std::array<int32_t, kPairCountSlots> counts{};
  std::array<double, kPairCountSlots> probabilities{};
};
PokerSeries SeriesOf(const PokerTestState& test);

// Seven rows per series, the series numbered from 1.
std::vector<TableRow> PokerTableRows(std::span<const PokerSeries> series);

// A class of the chi-square test after merging, and its term of the sum.
struct ChiSquareClass {
  std::string_view caption;
  int32_t observed = 0;
  double expected = 0.0;      // N p
  double contribution = 0.0;  // (O - N p)^2 / p / N, as the statistic sums it
};
std::vector<ChiSquareClass> ChiSquareClasses(const PokerTestState& test);

std::vector<TableRow> ChiSquareClassRows(std::span<const ChiSquareClass> classes);
// The statistic, its degrees of freedom, the three critical values, the
// p-value and the verdict as the screen writes it (UTF-8, its lines joined).
std::vector<TableRow> ChiSquareResultRows(double chiSquare, const ChiSquareRow& row,
                                          std::string_view verdict);

// A conclusion's lines as one text: each without its surrounding blanks,
// joined by one blank.
std::string JoinedLines(std::span<const char* const> lines);
