// Test programs that run the engine or read the program's folders run from a fresh folder of
// their own, as the program runs from its build folder: the engine finds "ps6tmp" beside the
// host executable, so two tests sharing a folder would share one working folder.
#pragma once

namespace testsupport {

// Called first in main(). In the launched process: makes a fresh temporary folder holding a
// link to (or copy of) this executable, the engine library and the "samples", "Help_e" and
// "Help_j" folders of the build, runs that copy with the same arguments, removes the folder
// and returns the copy's exit code (>= 0). In the copy it returns -1: main goes on with the
// tests.
int RunInFreshFolder(char** argv);

}  // namespace testsupport
