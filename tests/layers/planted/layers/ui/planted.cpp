// A view state reaching the platform, which check_layers.cmake must refuse.
#include "platform/platform.h"
