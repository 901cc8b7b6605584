/*
 * Holds the process's one Machine, built on first use and replaced whole on reset.
 */
#include "platform/machine.h"

Machine& M() {
  static Machine machine;
  return machine;
}

void ResetMachine() {
  M() = Machine{};
}
