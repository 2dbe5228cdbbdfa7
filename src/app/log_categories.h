#pragma once

#include <QLoggingCategory>

// Start-up's logging categories, defined in log_categories.cpp with their default
// levels: warnings and info show, debug lines only when turned on (docs/logging.md).
Q_DECLARE_LOGGING_CATEGORY(lcInstance)
