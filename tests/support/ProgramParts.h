#pragma once

// The parts a test program installs at its top level before its first test,
// as the application's main does: each program links exactly one definition,
// chosen by the PARTS of its qs_add_test line.

namespace qs::test
{
void installProgramParts();
}
