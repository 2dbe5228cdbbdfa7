/*
 * Defines the logging categories, which show messages from info level up by default.
 */
#include "platform/log_categories.h"

Q_LOGGING_CATEGORY(lcAssets, "solvane.assets", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPreferences, "solvane.preferences", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSecureStore, "solvane.securestore", QtInfoMsg)
