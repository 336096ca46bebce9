// A test program with the editor framework: every core's editor is its shell.
#include "tests/support/ProgramParts.h"

#include "framework_ui/PluginEditorComponent.h"

void qs::test::installProgramParts()
{
    zt::PluginEditorComponent::installAsEditorShell();
}
