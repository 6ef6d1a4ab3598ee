// Expanding a path to a full DOS path with drive and directory.
#pragma once
#include <string>
#include <string_view>

namespace pc {

struct Dos;

// The full DOS path of a path (what dosFullPath gives, without its 255-byte limit).
std::string fullDosPath(Dos& dos, std::string_view path);

}  // namespace pc
