// The product's editor layer put into a program.
#include "product_ui/ProductUi.h"

#include "framework_ui/PluginEditorComponent.h"
#include "product_ui/AppLookAndFeel.h"
#include "product_ui/Editor.h"

void installProductUi()
{
    zt::PluginEditorComponent::installAsEditorShell();
    Editor::installAsProductEditor();
    AppLookAndFeel::installAsProductLook();
}
