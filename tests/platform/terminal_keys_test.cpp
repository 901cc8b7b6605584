#include "platform/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pc_keys.h"

namespace {

std::vector<uint8_t> Codes(const InputEvents& input) {
  return std::vector<uint8_t>(input.keys.begin(), input.keys.end());
}

// The keys the bytes give once nothing more comes.
std::vector<uint8_t> Decode(const std::string& bytes) {
  TerminalKeyDecoder decoder;
  InputEvents input;
  decoder.Feed(bytes, input);
  decoder.Expire(input);
  return Codes(input);
}

std::vector<uint8_t> Ext(uint8_t scan) {
  return {0, scan};
}

}  // namespace

TEST(TerminalKeys, EscapeSequencesOfEveryTerminalFamily) {
  struct Case {
    const char* bytes;
    std::vector<uint8_t> codes;
  };
  const Case cases[] = {
      // xterm, normal and application cursor keys
      {"\x1b[A", Ext(pc::kUp)},
      {"\x1b[B", Ext(pc::kDown)},
      {"\x1b[C", Ext(pc::kRight)},
      {"\x1b[D", Ext(pc::kLeft)},
      {"\x1bOA", Ext(pc::kUp)},
      {"\x1bOD", Ext(pc::kLeft)},
      {"\x1b[H", Ext(pc::kHome)},
      {"\x1b[F", Ext(pc::kEnd)},
      {"\x1bOH", Ext(pc::kHome)},
      {"\x1bOF", Ext(pc::kEnd)},
      // VT220 editing keys (also xterm's, rxvt's and the Linux console's)
      {"\x1b[1~", Ext(pc::kHome)},
      {"\x1b[4~", Ext(pc::kEnd)},
      {"\x1b[2~", Ext(pc::kIns)},
      {"\x1b[3~", Ext(pc::kDel)},
      {"\x1b[5~", Ext(pc::kPgUp)},
      {"\x1b[6~", Ext(pc::kPgDn)},
      // rxvt's Home and End
      {"\x1b[7~", Ext(pc::kHome)},
      {"\x1b[8~", Ext(pc::kEnd)},
      // F1..F4: xterm (SS3), VT220 and rxvt (11~..14~), the Linux console ([[A..)
      {"\x1bOP", Ext(59)},
      {"\x1bOS", Ext(62)},
      {"\x1b[11~", Ext(59)},
      {"\x1b[14~", Ext(62)},
      {"\x1b[[A", Ext(59)},
      {"\x1b[[E", Ext(63)},
      // F5..F10
      {"\x1b[15~", Ext(63)},
      {"\x1b[17~", Ext(64)},
      {"\x1b[21~", Ext(68)},
      // Modifiers in xterm's parameter: Shift 2, Alt 3, Ctrl 5
      {"\x1b[1;2P", Ext(84)},
      {"\x1b[15;5~", Ext(98)},
      {"\x1b[21;3~", Ext(113)},
      {"\x1b[1;5A", Ext(141)},
      {"\x1b[1;5H", Ext(119)},
      {"\x1b[1;3B", Ext(pc::kDown)},  // Alt with a cursor key: the plain key
      {"\x1b[5;5~", Ext(132)},
      {"\x1b[3;5~", Ext(147)},
      // rxvt: Shift F3..F10 above F12, Ctrl and Shift as the final byte
      {"\x1b[25~", Ext(86)},
      {"\x1b[34~", Ext(93)},
      {"\x1b[2^", Ext(146)},
      {"\x1b[11^", Ext(94)},
      {"\x1b[2$", Ext(pc::kIns)},
      {"\x1bOa", Ext(141)},  // Ctrl+Up
      {"\x1b[d", Ext(pc::kLeft)},
      // Shift+Tab
      {"\x1b[Z", Ext(pc::kShiftTab)},
      // Alt with letters, digits, - and =; Alt with other keys gives the key
      {"\x1b"
       "a",
       Ext(30)},
      {"\x1bZ", Ext(44)},
      {"\x1b"
       "1",
       Ext(120)},
      {"\x1b"
       "0",
       Ext(129)},
      {"\x1b-", Ext(130)},
      {"\x1b=", Ext(131)},
      {"\x1b,", {','}},
      // Keypad Enter in application mode
      {"\x1bOM", {13}},
      // Unknown sequences are dropped whole
      {"\x1b[99~", {}},
      {"\x1b[?1;2c", {}},
      {"\x1b[200~", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Decode(c.bytes), c.codes) << testing::PrintToString(c.bytes);
}

TEST(TerminalKeys, PlainBytes) {
  struct Case {
    std::string bytes;
    std::vector<uint8_t> codes;
  };
  const Case cases[] = {
      {"aZ9 ~", {'a', 'Z', '9', ' ', '~'}},
      {"\r", {13}},
      {"\n", {10}},  // Ctrl+Enter, Ctrl+J
      {"\t", {9}},
      {"\x7f", {8}},  // Backspace, whichever byte the terminal sends
      {"\b", {8}},
      {"\x01\x1a", {1, 26}},
      {std::string(1, '\0'), Ext(3)},  // Ctrl+Space
      // UTF-8 as CP437; characters CP437 lacks are dropped
      {"äöüÄÖÜß", {132, 148, 129, 142, 153, 154, 225}},
      {"€x", {'x'}},
      {"\xc0\x80z", {'z'}},  // an overlong NUL is no Ctrl+2
      {"½░", {171, 176}},
      // a stray continuation byte
      {"\x80y", {'y'}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Decode(c.bytes), c.codes) << testing::PrintToString(c.bytes);
}

TEST(TerminalKeys, CtrlCIsABreakNotAKey) {
  TerminalKeyDecoder decoder;
  InputEvents input;
  decoder.Feed(
      "a\x03"
      "b",
      input);
  EXPECT_TRUE(input.breakRequested);
  EXPECT_EQ(Codes(input), (std::vector<uint8_t>{'a', 'b'}));
}

TEST(TerminalKeys, ALoneEscWaitsForTheDelay) {
  TerminalKeyDecoder decoder;
  InputEvents input;
  decoder.Feed("x\x1b", input);
  EXPECT_EQ(Codes(input), std::vector<uint8_t>{'x'});
  EXPECT_TRUE(decoder.Pending());
  decoder.Expire(input);
  EXPECT_FALSE(decoder.Pending());
  EXPECT_EQ(Codes(input), (std::vector<uint8_t>{'x', 27}));
}

TEST(TerminalKeys, SequencesSplitAcrossReadsAreJoined) {
  // Every split of one buffer of keys gives the same keys.
  const std::string bytes =
      "\x1b[15;5~\x1bOP\x1b[[B"
      "ä\x1b[A\x1bq";
  const std::vector<uint8_t> whole = Decode(bytes);
  ASSERT_EQ(whole, (std::vector<uint8_t>{0, 98, 0, 59, 0, 60, 132, 0, 72, 0, 16}));
  for (size_t cut = 1; cut < bytes.size(); ++cut) {
    TerminalKeyDecoder decoder;
    InputEvents input;
    decoder.Feed(bytes.substr(0, cut), input);
    decoder.Feed(bytes.substr(cut), input);
    decoder.Expire(input);
    EXPECT_EQ(Codes(input), whole) << "cut at " << cut;
  }
}

TEST(TerminalKeys, WhatTheDelayCutsOffIsTakenAsTyped) {
  struct Case {
    const char* bytes;
    std::vector<uint8_t> codes;
  };
  const Case cases[] = {
      {"\x1b", {27}},       {"\x1b\x1b", {27, 27}},
      {"\x1b[", {'['}},    // Alt+[: the PC gives the key
      {"\x1bO", Ext(24)},  // Alt+O
      {"\x1b[1;5", {}},    // a sequence cut short is no key
      {"\xc3", {}},        // nor half a character
      {"\x1b\r", {27, 13}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Decode(c.bytes), c.codes) << testing::PrintToString(c.bytes);
}

TEST(TerminalKeys, AControlByteInsideASequenceEndsIt) {
  // A sequence broken off by a new one: the broken part is dropped, the new
  // one counts.
  EXPECT_EQ(Decode("\x1b[1\x1b[B"), Ext(pc::kDown));
  EXPECT_EQ(Decode("\x1b[2\r"), (std::vector<uint8_t>{13}));
}

TEST(TerminalKeys, TheTerminalsAnswersAreNoKeys) {
  // The answers to the queries at the start, also when they come late (a
  // slow link) and cut into pieces, among keys typed meanwhile: only the
  // keys arrive.
  const std::string answers[] = {
      "\x1b[?62;4;22c",       // device attributes, with sixels
      "\x1b[?1;2c",           // a VT100's
      "\x1b_Gi=31;OK\x1b\\",  // kitty's graphics
      "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\",
  };
  for (const std::string& answer : answers) {
    const std::string bytes = "a" + answer + "b\x1b[A";
    const std::vector<uint8_t> want{'a', 'b', 0, pc::kUp};
    EXPECT_EQ(Decode(bytes), want) << testing::PrintToString(answer);
    for (size_t cut = 1; cut < bytes.size(); ++cut) {
      TerminalKeyDecoder decoder;
      InputEvents input;
      decoder.Feed(bytes.substr(0, cut), input);
      decoder.Feed(bytes.substr(cut), input);
      EXPECT_FALSE(decoder.Pending());
      EXPECT_EQ(Codes(input), want) << testing::PrintToString(answer) << " cut at " << cut;
    }
  }
  // Alt+_ typed (Esc, then _ with nothing after it) is still a key of its own.
  EXPECT_EQ(Decode("\x1b_"), Decode("_")) << "Alt+_ as the PC gives it";
}
