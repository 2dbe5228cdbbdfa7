#pragma once

#include <QLatin1StringView>

// Every request path, appended to the server's base URL as it is.
namespace ApiPaths {

// Tried in this order; a server answers the second only in a development set-up.
inline constexpr QLatin1StringView deviceLogin{"/api/v1/auth/device-login"};
inline constexpr QLatin1StringView devLogin{"/api/v1/auth/dev-login"};

inline constexpr QLatin1StringView readReport{"/api/v1/content/read"};

inline constexpr QLatin1StringView syncMerge{"/api/v1/sync/merge"};
inline constexpr QLatin1StringView syncPush{"/api/v1/sync/push"};
inline constexpr QLatin1StringView syncPull{"/api/v1/sync/pull"};

inline constexpr QLatin1StringView updateCheck{"/api/v1/update/check"};
// Followed by platform/version code/file name (UpdateDownload).
inline constexpr QLatin1StringView updateDownload{"/api/v1/update/download/"};

} // namespace ApiPaths
