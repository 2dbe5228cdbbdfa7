#pragma once

#include <QLoggingCategory>

// The services' logging categories, defined in log_categories.cpp with their default
// levels: warnings and info show, debug lines only when turned on (docs/logging.md).
Q_DECLARE_LOGGING_CATEGORY(lcAccess)
Q_DECLARE_LOGGING_CATEGORY(lcContent)
Q_DECLARE_LOGGING_CATEGORY(lcDevotional)
Q_DECLARE_LOGGING_CATEGORY(lcMoved)
Q_DECLARE_LOGGING_CATEGORY(lcSearch)
Q_DECLARE_LOGGING_CATEGORY(lcStartup)
Q_DECLARE_LOGGING_CATEGORY(lcSync)
Q_DECLARE_LOGGING_CATEGORY(lcUpdate)
