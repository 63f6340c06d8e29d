// killcheck's campaign over whole cycles (--cycles): the real program plays
// seeded generations by itself (zwoop --autoplay) and is SIGKILLed at random
// instants; after each kill it is launched once on the folder and the save is
// checked against the states an uninterrupted run with the same seed passed
// through (tools/killcheck/README.md).
#pragma once

namespace killcheck {

// `argc`/`argv` as main's; returns the exit code (0 every kill passed, 1 a kill
// failed or the campaign could not run, 2 bad flags).
int runCycles(int argc, char** argv);

}  // namespace killcheck
