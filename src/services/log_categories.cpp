/*
 * Defines the category objects the header declares; QtInfoMsg is only the default threshold, which
 * Qt's logging rules can override by category name.
 */
#include "services/log_categories.h"

Q_LOGGING_CATEGORY(lcAccess, "solvane.access", QtInfoMsg)
Q_LOGGING_CATEGORY(lcContent, "solvane.content", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDevotional, "solvane.devotional", QtInfoMsg)
Q_LOGGING_CATEGORY(lcMoved, "solvane.moved", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSearch, "solvane.search", QtInfoMsg)
Q_LOGGING_CATEGORY(lcStartup, "solvane.startup", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSync, "solvane.sync", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUpdate, "solvane.update", QtInfoMsg)
