// What a sequence costs, worked out by the code that writes it: a stand-in for the string it is
// appended to that only counts the bytes (so a writer weighing its choices and the writer itself
// can never disagree on a length).
#pragma once
#include <cstddef>
#include <string_view>

namespace frontend {

struct ByteCount {
    size_t bytes = 0;
    ByteCount& operator+=(char) {
        ++bytes;
        return *this;
    }
    ByteCount& operator+=(std::string_view text) {
        bytes += text.size();
        return *this;
    }
};

}  // namespace frontend
