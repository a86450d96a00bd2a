// The HTTP response reader fed a byte stream in chunks, then the close of the
// connection. The first byte chooses the chunk size and whether redirects are followed.
#include <algorithm>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "network/HttpClient.h"
#include "network/HttpResponseReader.h"

using namespace korvane;

namespace {

// A body sink that holds at most 1 << 20 bytes (1 MiB); a Write that would go past it is refused
// with false and leaves the body as it was. It counts its resets.
class CappedSink : public BodySink {
public:
    std::string body;
    int resets = 0;
    bool Reset() override {
        ++resets;
        body.clear();
        return true;
    }
    bool Write(const char* data, size_t size) override {
        if (body.size() + size > 1 << 20) return false;
        body.append(data, size);
        return true;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The low seven bits give a chunk of 1 to 128 bytes and the high bit allows redirects: 0x85
    // gives 6-byte chunks with redirects followed. The byte is then dropped from the stream.
    const size_t chunk = (data[0] & 0x7f) + 1;
    const bool mayFollow = (data[0] & 0x80) != 0;
    ++data;
    --size;

    CappedSink sink;
    int bodies = 0;
    HttpResponseReader reader(sink, mayFollow, [&](int64_t) { ++bodies; });
    using Step = HttpResponseReader::Step;
    Step step = Step::More;
    size_t pos = 0;
    // pos counts the bytes handed over; the last chunk may be shorter, and feeding stops as soon
    // as the reader answers anything but More.
    while (step == Step::More && pos < size) {
        size_t n = std::min(chunk, size - pos);
        step = reader.Feed(reinterpret_cast<const char*>(data) + pos, n);
        pos += n;
    }
    // The end of the connection is reported only while the reader still waits for bytes.
    if (step == Step::More) step = reader.Close();

    fuzz::Check(bodies <= 1, "the body began twice");
    fuzz::Check(sink.resets == bodies, "the sink was reset without a body");
    fuzz::Check(reader.Received() == static_cast<int64_t>(pos), "bytes lost count");
    if (step == Step::NoData) fuzz::Check(size == 0, "no data after bytes");
    if (step == Step::Redirect) fuzz::Check(mayFollow && !reader.InBody(), "unasked redirect");
    if (step == Step::Response) {
        fuzz::Check(reader.InBody(), "a response without a body start");
        // A negative ContentLength stands for no announced length; then only the stream's size
        // bounds the body.
        if (reader.ContentLength() >= 0)
            fuzz::Check(static_cast<int64_t>(sink.body.size()) == reader.ContentLength(),
                        "body length differs from the announced length");
        fuzz::Check(sink.body.size() <= size, "body longer than the stream");
    }
    return 0;
}
