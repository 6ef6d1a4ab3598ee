// What the console wrote since the screen was last cleared, by the console itself or by a video
// mode set: the message a program leaves when it ends there (the program's end passes it on to
// standard error where nobody sees the console). The last few kilobytes of it.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace pc {

class ConsoleTranscript {
public:
    void add(std::string_view bytes) {
        text_ += bytes;
        if (text_.size() > Kept) text_.erase(0, text_.size() - Kept);
    }
    void forget() { text_.clear(); }
    std::string_view text() const { return text_; }

private:
    static constexpr size_t Kept = 4096;
    std::string text_;
};

}  // namespace pc
