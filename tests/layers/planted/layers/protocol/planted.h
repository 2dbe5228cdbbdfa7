#pragma once

// The wire forms reaching into the program and past Qt Core, which check_layers.cmake
// must refuse; its own headers, Qt Core's and the standard library's pass.
#include "protocol/read_map.h"
#include "services/sync_service.h"
#include <QJsonObject>
#include <QNetworkReply>
#include <optional>
