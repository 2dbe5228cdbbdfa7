#pragma once

class Database;

// The schema's history. Each step runs once, in order, recorded in schema_version.
namespace Migrations {

// Runs inside a write transaction.
void apply(Database &db);

int latestVersion();

} // namespace Migrations
