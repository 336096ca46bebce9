// A test program of the framework alone: cores show their content in the
// framework's bare editor.
#include "tests/support/ProgramParts.h"

void qs::test::installProgramParts()
{
}
