/*
 * Defines the start-up logging category, with info as its lowest default level.
 */
#include "app/log_categories.h"

Q_LOGGING_CATEGORY(lcInstance, "solvane.instance", QtInfoMsg)
