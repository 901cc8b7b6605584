// The colour parameters a terminal's byte stream names, for the checks that
// a terminal without colour gets none.
#pragma once

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

// The SGR parameters in bytes that name a colour: 30..49 (but the
// attributes' own numbers below 30), 90..97, 100..107, and 38 and 48 with
// what follows them.
inline std::vector<int> ColourParameters(const std::string& bytes) {
  std::vector<int> found;
  for (size_t i = bytes.find("\x1b["); i != std::string::npos; i = bytes.find("\x1b[", i + 1)) {
    size_t j = i + 2;
    while (j < bytes.size() &&
           (std::isdigit(static_cast<unsigned char>(bytes[j])) || bytes[j] == ';'))
      ++j;
    if (j >= bytes.size() || bytes[j] != 'm') continue;
    std::stringstream params(bytes.substr(i + 2, j - i - 2));
    for (std::string p; std::getline(params, p, ';');) {
      const int n = p.empty() ? 0 : std::stoi(p);
      if ((n >= 30 && n <= 49) || (n >= 90 && n <= 97) || (n >= 100 && n <= 107))
        found.push_back(n);
    }
  }
  return found;
}
