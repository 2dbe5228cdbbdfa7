/*
 * Defines the logging categories of the view states. QtInfoMsg is the lowest level enabled by
 * default, and Qt's filter rules select a category by its quoted name.
 */
#include "ui/log_categories.h"

Q_LOGGING_CATEGORY(lcContinue, "solvane.continue", QtInfoMsg)
Q_LOGGING_CATEGORY(lcReadingStyle, "solvane.readingstyle", QtInfoMsg)
Q_LOGGING_CATEGORY(lcRecordPage, "solvane.record", QtInfoMsg)
Q_LOGGING_CATEGORY(lcReflection, "solvane.reflection", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSectionPage, "solvane.section", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSettings, "solvane.settings", QtInfoMsg)
Q_LOGGING_CATEGORY(lcStagePage, "solvane.stage", QtInfoMsg)
Q_LOGGING_CATEGORY(lcTextScale, "solvane.textscale", QtInfoMsg)
