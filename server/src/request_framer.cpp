/*
 * Finds where one HTTP request ends in a buffer that grows as bytes arrive. Each call of scan()
 * gets the whole buffer from the request's first byte; the members keep offsets into it, so
 * earlier bytes must stay in place, and work resumes where the last call stopped. The state goes
 * from Header, by way of parseHeader(), to Body, and then by Content-Length or scanChunks() to
 * Complete. A refusal sets Failed and an HTTP status, and later scans return either end state
 * unchanged.
 */
#include "request_framer.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

constexpr size_t maxChunkLine = 1024;

// The casts matter: tolower() is undefined for negative values, which a plain char above 127 can
// be.
bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Fifteen digits stay below 2^60 even in base 16, so sums with the result do not overflow a 64-bit
// size_t. from_chars() takes no plus sign, blank or 0x prefix, and the test of the end refuses a
// rest such as the "a" in "12a".
bool parseNumber(std::string_view text, int base, size_t *value)
{
    if (text.empty() || text.size() > 15)
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value, base);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

RequestFramer::RequestFramer(size_t headerLimit, size_t bodyLimit) : m_headerLimit(headerLimit), m_bodyLimit(bodyLimit) {}

RequestFramer::State RequestFramer::fail(int status)
{
    m_failure = status;
    return m_state = State::Failed;
}

RequestFramer::State RequestFramer::scan(std::string_view received)
{
    if (m_state == State::Header) {
        const size_t end = received.find("\r\n\r\n", m_scanned);
        if (end == std::string_view::npos) {
            // The blank line may be split between two reads, so the last three bytes are searched
            // again: after 100 bytes the next search starts at 97.
            m_scanned = received.size() > 3 ? received.size() - 3 : 0;
            return received.size() > m_headerLimit ? fail(431) : m_state;
        }
        m_headerEnd = end + 4;
        if (m_headerEnd > m_headerLimit)
            return fail(431);
        if (parseHeader(received.substr(0, end)) == State::Failed)
            return m_state;
        m_position = m_headerEnd;
        // Control goes on to the body checks in the same call, since the body may have arrived
        // together with the header.
        m_state = State::Body;
    }
    if (m_state != State::Body)
        return m_state;
    if (m_chunked)
        return scanChunks(received);
    // A header of 80 bytes and a length of 20 put the end at 100; bytes after that are not looked
    // at.
    if (received.size() >= m_headerEnd + m_contentLength) {
        m_requestEnd = m_headerEnd + m_contentLength;
        m_state = State::Complete;
    }
    return m_state;
}

RequestFramer::State RequestFramer::parseHeader(std::string_view header)
{
    bool hasLength = false;
    // Starting at the first line end skips the request line. The last header line has no line end
    // of its own here, so min() cuts it off at the header's size.
    size_t lineStart = header.find("\r\n");
    while (lineStart != std::string_view::npos) {
        lineStart += 2;
        const size_t lineEnd = std::min(header.find("\r\n", lineStart), header.size());
        const std::string_view line = header.substr(lineStart, lineEnd - lineStart);
        const size_t colon = line.find(':');
        if (colon != std::string_view::npos) {
            const std::string_view name = line.substr(0, colon);
            const std::string_view value = trimmed(line.substr(colon + 1));
            if (equalsIgnoringCase(name, "Content-Length")) {
                size_t length = 0;
                // Two different lengths would let a proxy and this server see different requests.
                if (!parseNumber(value, 10, &length) || (hasLength && length != m_contentLength))
                    return fail(400);
                hasLength = true;
                m_contentLength = length;
            } else if (equalsIgnoringCase(name, "Transfer-Encoding")) {
                // A list such as "gzip, chunked" is refused too, as scanChunks() handles chunk
                // framing alone.
                if (!equalsIgnoringCase(value, "chunked"))
                    return fail(400);
                m_chunked = true;
            } else if (equalsIgnoringCase(name, "Expect")) {
                m_expectContinue = equalsIgnoringCase(value, "100-continue");
            }
        }
        lineStart = lineEnd < header.size() ? lineEnd : std::string_view::npos;
    }
    // Length and chunking together would give one request two possible ends, and a proxy might
    // choose the other.
    if (m_chunked && hasLength)
        return fail(400);
    if (m_contentLength > m_bodyLimit)
        return fail(413);
    return m_state;
}

// m_position moves only past complete parts, so when the buffer ends inside one, the next call
// resumes at its start. A size line of 5, five bytes with their line end, a size line of 0 and an
// empty line lead through Data, SizeLine and Trailer to Complete.
RequestFramer::State RequestFramer::scanChunks(std::string_view received)
{
    // Chunk framing may cost bytes too; a body of tiny chunks is refused like a large one.
    if (received.size() - m_headerEnd > 2 * m_bodyLimit + maxChunkLine)
        return fail(413);
    for (;;) {
        if (m_chunk == Chunk::Data) {
            if (received.size() < m_position + m_chunkSize + 2)
                return m_state;
            if (received.substr(m_position + m_chunkSize, 2) != "\r\n")
                return fail(400);
            m_position += m_chunkSize + 2;
            m_chunk = Chunk::SizeLine;
            continue;
        }
        const size_t lineEnd = received.find("\r\n", m_position);
        if (lineEnd == std::string_view::npos) {
            // Without these limits, a line that does not end would keep the caller reading. The
            // trailer is measured from its start, as it may have many lines.
            const size_t pending = received.size() - m_position;
            if (m_chunk == Chunk::SizeLine && pending > maxChunkLine)
                return fail(400);
            if (m_chunk == Chunk::Trailer && received.size() - m_trailerStart > m_headerLimit)
                return fail(431);
            return m_state;
        }
        const std::string_view line = received.substr(m_position, lineEnd - m_position);
        m_position = lineEnd + 2;
        if (m_chunk == Chunk::Trailer) {
            if (line.empty()) {
                m_requestEnd = m_position;
                return m_state = State::Complete;
            }
            continue;
        }
        // Text after a semicolon is a chunk extension and is ignored: "1a;x=1" gives 26.
        if (!parseNumber(trimmed(line.substr(0, line.find(';'))), 16, &m_chunkSize))
            return fail(400);
        // Subtracting avoids an overflow, and m_decoded cannot pass the limit because this test
        // precedes each addition. With a limit of 1000 and 900 decoded, a chunk of 101 is refused.
        if (m_chunkSize > m_bodyLimit - m_decoded)
            return fail(413);
        m_decoded += m_chunkSize;
        // A chunk of size 0 ends the body and has no data; trailer lines follow until an empty
        // one.
        m_chunk = m_chunkSize == 0 ? Chunk::Trailer : Chunk::Data;
        m_trailerStart = m_position;
    }
}
