/*
 * Gives the listener interface its virtual destructor, defined out of line.
 */
#include "engine/product/QorsCoreListener.h"

QorsCoreListener::~QorsCoreListener() = default;
