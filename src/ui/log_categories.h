#pragma once

#include <QLoggingCategory>

// The view states' logging categories, defined in log_categories.cpp with their default
// levels: warnings and info show, debug lines only when turned on (docs/logging.md).
// The sync row logs under the services' solvane.sync.
Q_DECLARE_LOGGING_CATEGORY(lcContinue)
Q_DECLARE_LOGGING_CATEGORY(lcReadingStyle)
Q_DECLARE_LOGGING_CATEGORY(lcRecordPage)
Q_DECLARE_LOGGING_CATEGORY(lcReflection)
Q_DECLARE_LOGGING_CATEGORY(lcSectionPage)
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
Q_DECLARE_LOGGING_CATEGORY(lcStagePage)
Q_DECLARE_LOGGING_CATEGORY(lcTextScale)
