#pragma once

#include <chrono>
#include <cstddef>

// What one client may take of the server. Time limits hold for a whole header or body,
// however the client paces its bytes.
struct ConnectionLimits
{
    std::chrono::milliseconds idle{5000};       // waiting for a request's first byte (keep-alive)
    std::chrono::milliseconds header{10000};    // the whole request header
    std::chrono::milliseconds bodyFloor{10000}; // a body of any size gets at least this...
    size_t bodyBytesPerSecond = 32 * 1024;      // ...plus its size at this rate
    std::chrono::milliseconds write{10000};     // each piece of an answer
    size_t headerBytes = 64 * 1024;
    size_t bodyBytes = 1 << 20;
    int connectionsPerAddress = 32;             // 0: no per-address limit
    int connections = 1024;                     // open at once, in all
    int requestsPerConnection = 100;
};
