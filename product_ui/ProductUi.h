#pragma once

// The product's editor layer put into a program: one call at the program's
// top level, before its first core.

/** Makes every core's editor the framework's shell, the product core's
    content the product editor and the product resources' look the product
    look. */
void installProductUi();
