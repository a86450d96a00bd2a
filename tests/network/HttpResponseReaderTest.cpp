/*
 * Checks HttpResponseReader, which parses a response fed in pieces through Feed and writes the
 * body to a BodySink. Feed returns More until it has decided, and Close ends the response when the
 * connection is closed. Read drives this the way a connection would, and the tests require the
 * same step, status, body and Location however the stream is split, including the limits of a
 * non-followed redirect and an oversized header.
 */
#include "network/HttpResponseReader.h"

#include <gtest/gtest.h>

#include <string>

#include "network/HttpClient.h"

namespace korvane {
namespace {

using Step = HttpResponseReader::Step;

// Collects the body in memory. Reset empties it, and both calls return true, so the reader never
// sees a sink failure.
class StringSink : public BodySink {
public:
    std::string body;
    bool Reset() override {
        body.clear();
        return true;
    }
    bool Write(const char* data, size_t size) override {
        body.append(data, size);
        return true;
    }
};

struct Outcome {
    Step step;
    int status;
    std::string body;
    std::string location;
};

// Feeds the stream in pieces of `chunk` bytes, then closes the connection unless the
// reader ended the response before.
Outcome Read(const std::string& stream, size_t chunk, bool mayFollow = true) {
    StringSink sink;
    HttpResponseReader reader(sink, mayFollow);
    Step step = Step::More;
    // Feeding stops as soon as the reader returns something other than More, so bytes after that
    // point are never passed on.
    for (size_t pos = 0; step == Step::More && pos < stream.size(); pos += chunk)
        step = reader.Feed(stream.data() + pos, std::min(chunk, stream.size() - pos));
    // Close is called only if the reader was still waiting, just as a connection closing after the
    // last byte would.
    if (step == Step::More) step = reader.Close();
    return {step, reader.Status(), sink.body, reader.Location()};
}

TEST(HttpResponseReader, SameOutcomeWhateverTheChunks) {
    struct Case {
        const char* name;
        std::string stream;
        Step step;
        int status;
        std::string body;
        std::string location;
    };
    // Content-Length 3 keeps only "abc". A stream cut off before the announced end fails but keeps
    // its status and partial body. A header that never ends fails with status 0, and an empty
    // stream gives NoData.
    const Case cases[] = {
        {"length ends the body", "HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nabcdef",
         Step::Response, 200, "abc", ""},
        {"body until close", "HTTP/1.1 404 Not Found\n\nnot here", Step::Response, 404, "not here",
         ""},
        {"no header at all", "plain text", Step::Response, 200, "plain text", ""},
        {"short text without header", "abc", Step::Response, 200, "abc", ""},
        {"redirect", "HTTP/1.0 302 Found\r\nLocation: http://h/x\r\n\r\nignored", Step::Redirect,
         302, "", "http://h/x"},
        {"cut before the announced end", "HTTP/1.0 200 OK\r\nContent-Length: 9\r\n\r\nabc",
         Step::Failed, 200, "abc", ""},
        {"header never ends", "HTTP/1.0 200 OK\r\nServer: x\r\n", Step::Failed, 0, "", ""},
        {"nothing at all", "", Step::NoData, 0, "", ""},
    };
    for (const Case& c : cases) {
        // Chunks of 1 split every "\r\n" and header name across calls, while 4096 delivers each
        // stream in one piece.
        for (size_t chunk : {size_t{1}, size_t{2}, size_t{7}, size_t{4096}}) {
            SCOPED_TRACE(testing::Message() << c.name << ", chunks of " << chunk);
            Outcome o = Read(c.stream, chunk);
            EXPECT_EQ(o.step, c.step);
            EXPECT_EQ(o.status, c.status);
            EXPECT_EQ(o.body, c.body);
            EXPECT_EQ(o.location, c.location);
        }
    }
}

// With following turned off, a 301 is a normal response whose body is kept.
TEST(HttpResponseReader, RedirectNotFollowedGivesItsBody) {
    Outcome o = Read("HTTP/1.0 301 Moved\r\nLocation: h/y\r\n\r\nmoved", 5, false);
    EXPECT_EQ(o.step, Step::Response);
    EXPECT_EQ(o.status, 301);
    EXPECT_EQ(o.body, "moved");
}

// A single header line longer than kMaxHeaderBytes is enough to make the response fail.
TEST(HttpResponseReader, HeaderBeyondTheLimitFails) {
    std::string stream =
        "HTTP/1.0 200 OK\r\nX: " + std::string(HttpResponseReader::kMaxHeaderBytes, 'a') +
        "\r\n\r\nbody";
    EXPECT_EQ(Read(stream, 1000).step, Step::Failed);
}

}  // namespace
}  // namespace korvane
