#pragma once

#include "account_store.h"
#include "release_store.h"
#include "server_settings.h"
#include "sync_store.h"

class Database;

// What the request handlers work with, shared by all request threads.
struct ServerContext
{
    ServerContext(Database &database, ServerSettings serverSettings, Clock clock)
        : db(database), settings(std::move(serverSettings)), accounts(database, clock), sync(database, clock),
          releases(database, settings.dataDir, clock)
    {
    }

    Database &db;
    ServerSettings settings;
    AccountStore accounts;
    SyncStore sync;
    ReleaseStore releases;
};
