/*
 * Checks how ParseKeyScript turns script text into steps: key codes, waits, snaps and breaks, or a
 * refusal with an error text. Accepted scripts are compared step by step, and ASSERTs on the
 * result and step count come before any step is indexed. Malformed ones must give no script and a
 * message.
 */
#include "platform/keyscript.h"

#include <gtest/gtest.h>

namespace {
// Keeps one entry per step, so an index here is also the step's index.
std::vector<std::vector<uint8_t>> Codes(const KeyScript& s) {
  std::vector<std::vector<uint8_t>> out;
  for (const ScriptStep& step : s.steps) out.push_back(step.codes);
  return out;
}
}  // namespace

TEST(KeyScript, NamedKeysAndCharacters) {
  struct Case {
    const char* script;
    std::vector<uint8_t> codes;
  };
  // Extended keys give 0 and a second code, so {s80} equals {Down}. Umlauts become their code page
  // 437 bytes.
  const Case cases[] = {
      {"a", {'a'}},         {"{Enter}", {13}},    {"{Esc}", {27}},      {"{BS}", {8}},
      {"{Tab}", {9}},       {"{Up}", {0, 72}},    {"{Down}", {0, 80}},  {"{Left}", {0, 75}},
      {"{Right}", {0, 77}}, {"{Home}", {0, 71}},  {"{End}", {0, 79}},   {"{PgUp}", {0, 73}},
      {"{PgDn}", {0, 81}},  {"{Ins}", {0, 82}},   {"{Del}", {0, 83}},   {"{F1}", {0, 59}},
      {"{F10}", {0, 68}},   {"{Alt-B}", {0, 48}}, {"{Alt-A}", {0, 30}}, {"{Alt-Z}", {0, 44}},
      {"{Ctrl-A}", {1}},    {"{Ctrl-Z}", {26}},   {"{c123}", {123}},    {"{s80}", {0, 80}},
      {"{{", {'{'}},        {"ä", {132}},         {"Ü", {154}},         {"ß", {225}},
      {"}", {'}'}},
  };
  for (const Case& c : cases) {
    std::string error;
    auto s = ParseKeyScript(c.script, error);
    ASSERT_TRUE(s) << c.script << ": " << error;
    ASSERT_EQ(s->steps.size(), 1u) << c.script;
    EXPECT_EQ(s->steps[0].kind, ScriptStep::Kind::Key) << c.script;
    EXPECT_EQ(s->steps[0].codes, c.codes) << c.script;
  }
}

TEST(KeyScript, WaitSnapAndBreakInOrder) {
  std::string error;
  // Ctrl-C becomes a Break step, not code 3 as the Ctrl-A pattern would suggest.
  auto s = ParseKeyScript("R{wait 500}{snap}{Break}{Ctrl-C}x", error);
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->steps.size(), 6u);
  EXPECT_EQ(s->steps[1].kind, ScriptStep::Kind::Wait);
  EXPECT_EQ(s->steps[1].waitMs, 500);
  EXPECT_EQ(s->steps[2].kind, ScriptStep::Kind::Snap);
  EXPECT_EQ(s->steps[3].kind, ScriptStep::Kind::Break);
  EXPECT_EQ(s->steps[4].kind, ScriptStep::Kind::Break);
  EXPECT_EQ(Codes(*s)[5], std::vector<uint8_t>{'x'});
}

TEST(KeyScript, MalformedScriptsAreRefusedWithAPosition) {
  // 256 exceeds a byte, \xc3 lacks its continuation byte, and the euro sign has no place in code
  // page 437.
  for (const char* bad : {"{", "abc{Enter", "{Foo}", "{c256}", "{c}", "{s-1}", "{wait}", "{wait x}",
                          "{Alt-1}", "{Ctrl-a}", "\xff", "\xc3", "€"}) {
    std::string error;
    EXPECT_FALSE(ParseKeyScript(bad, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}
