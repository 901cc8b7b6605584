// The commands a user gives the terminal display (Ctrl+F6: save the data,
// Ctrl+F7: save the lesson), carried out.
#pragma once

#include <string>

#include "platform/pc_key_translation.h"

// Carries out the command and returns the notice that says what it did
// (UTF-8), or nothing for a command the terminal does not carry out.
std::string CarryOutUserCommand(pc::KeyAction command);
