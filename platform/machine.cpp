#include "platform/machine.h"

volatile std::sig_atomic_t breakSignal = 0;
volatile std::sig_atomic_t terminateSignal = 0;

Machine& M() {
  static Machine machine;
  return machine;
}

void ResetMachine() {
  M() = Machine{};
  breakSignal = 0;
  terminateSignal = 0;
}
