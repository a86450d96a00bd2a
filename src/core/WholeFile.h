#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace korvane {

// The bytes of a whole file as read by ReadWholeFile. Not a std::string: filling one
// would first clear every byte of a large file for nothing.
class WholeFile {
public:
    // Files of this size or more are refused: the data formats count lengths in 32 bits.
    static constexpr uint64_t kSizeLimit = uint64_t{1} << 31;

    std::string_view View() const { return {data_.get(), size_}; }
    size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }

    // Reads the whole regular file at `path`; 0 on success, else the errno of the
    // failure (EISDIR for a folder, EINVAL for a device or pipe, EFBIG at the limit).
    // On failure the content is empty.
    int Read(const std::string& path);

private:
    std::unique_ptr<char[]> data_;
    size_t size_ = 0;
};

}  // namespace korvane
