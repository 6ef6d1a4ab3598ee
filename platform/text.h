// BoundedText: a byte string (code page 437) with a fixed maximum length of at most 255 bytes.
// Storing a longer value keeps its first N bytes; nothing is reported. No heap is ever used.
#pragma once
#include <cstdint>
#include <string_view>

template <int N>
struct BoundedText {
    static_assert(N >= 1 && N <= 255, "a BoundedText holds at most 255 bytes");
    static constexpr int capacity = N;

    uint8_t length = 0;
    char bytes[N] = {};

    constexpr BoundedText() = default;
    constexpr BoundedText(const char* text) { assign(text); }  // NOLINT: literals convert
    constexpr BoundedText(std::string_view text) { assign(text); }  // NOLINT
    template <int M>
    constexpr BoundedText(const BoundedText<M>& other) { assign(other.view()); }  // NOLINT

    constexpr int size() const { return length; }
    constexpr bool empty() const { return length == 0; }
    constexpr std::string_view view() const { return {bytes, length}; }
    // 0-based byte access, as an unsigned code page 437 byte.
    constexpr uint8_t at(int i) const { return static_cast<uint8_t>(bytes[i]); }
    // 1-based byte access, as the algorithms count positions.
    constexpr uint8_t pos(int p) const { return static_cast<uint8_t>(bytes[p - 1]); }

    constexpr void clear() { length = 0; }
    constexpr void assign(std::string_view text) {
        length = 0;
        append(text);
    }
    constexpr void append(std::string_view text) {
        for (char c : text) {
            if (length >= N) break;
            bytes[length++] = c;
        }
    }
    template <int M>
    constexpr void append(const BoundedText<M>& other) { append(other.view()); }
    constexpr void append(uint8_t byte) {
        if (length < N) bytes[length++] = static_cast<char>(byte);
    }
    constexpr void appendChar(char c) { append(static_cast<uint8_t>(c)); }
    // Keeps the first n bytes (n may exceed the length: nothing changes then).
    constexpr void truncate(int n) {
        if (n < 0) n = 0;
        if (n < length) length = static_cast<uint8_t>(n);
    }
    constexpr void removeFirst(int n) {
        if (n <= 0) return;
        if (n >= length) { length = 0; return; }
        for (int i = n; i < length; ++i) bytes[i - n] = bytes[i];
        length = static_cast<uint8_t>(length - n);
    }
    template <int M>
    constexpr BoundedText& operator=(const BoundedText<M>& other) {
        assign(other.view());
        return *this;
    }
    constexpr BoundedText& operator=(const char* text) {
        assign(text);
        return *this;
    }
};

template <int N, int M>
constexpr bool operator==(const BoundedText<N>& a, const BoundedText<M>& b) {
    return a.view() == b.view();
}
template <int N>
constexpr bool operator==(const BoundedText<N>& a, std::string_view b) {
    return a.view() == b;
}

// The longest text any operation handles.
using Text255 = BoundedText<255>;
