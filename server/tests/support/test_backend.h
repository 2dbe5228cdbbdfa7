#pragma once

#include "database.h"

#include <memory>

// The database a test runs against: SQLite in the test's directory, or, when ctest runs the
// test with SOLVANE_TEST_BACKEND=postgres, a database of its own on the PostgreSQL server
// named by SOLVANE_TEST_PG_URL.
namespace TestBackend {

bool isPostgres();
// Why the backend cannot run here (PostgreSQL asked for, no server named), or empty text.
QString unavailableReason();
// An empty database with the current schema.
std::unique_ptr<Database> freshDatabase(const QString &dataDir);

} // namespace TestBackend

// Skips the whole test case when its backend is missing.
#define SKIP_WITHOUT_BACKEND()                                                                     \
    do {                                                                                           \
        if (!TestBackend::unavailableReason().isEmpty())                                           \
            QSKIP(qPrintable(TestBackend::unavailableReason()));                                   \
    } while (false)
