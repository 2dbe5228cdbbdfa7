#pragma once

#include <cstddef>
#include <string_view>

// Finds where one HTTP/1.1 request ends in the bytes a client has sent so far, and refuses
// what is too large while it arrives, before it is kept: a header past the header limit
// (431) and a body past the body limit (413), chunked or not.
class RequestFramer
{
public:
    enum class State { Header, Body, Complete, Failed };

    RequestFramer(size_t headerLimit, size_t bodyLimit);

    // Looks at everything received for this request so far (the same buffer, grown).
    State scan(std::string_view received);

    State state() const { return m_state; }
    size_t headerSize() const { return m_headerEnd; }  // once past Header
    size_t requestSize() const { return m_requestEnd; } // once Complete
    int failureStatus() const { return m_failure; }     // once Failed
    bool expectsContinue() const { return m_expectContinue; }

private:
    State fail(int status);
    State parseHeader(std::string_view header);
    State scanChunks(std::string_view received);

    enum class Chunk { SizeLine, Data, Trailer };

    size_t m_headerLimit;
    size_t m_bodyLimit;
    State m_state = State::Header;
    int m_failure = 0;
    bool m_expectContinue = false;
    bool m_chunked = false;
    size_t m_contentLength = 0;
    size_t m_headerEnd = 0;
    size_t m_requestEnd = 0;
    size_t m_scanned = 0;  // header bytes searched already
    Chunk m_chunk = Chunk::SizeLine;
    size_t m_position = 0; // next unparsed byte of a chunked body
    size_t m_chunkSize = 0;
    size_t m_decoded = 0;
    size_t m_trailerStart = 0;
};
