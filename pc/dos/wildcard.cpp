// The DOS wildcards on host names, which may be longer than 8 + 3 and hold several dots.
#include "pc/dos/wildcard.h"

#include <vector>

#include "pc/dos/host_path.h"

namespace pc {

bool matchesDosPattern(std::string_view pattern, std::string_view name) {
    if (pattern.size() > 1 && pattern.back() == '.') {
        if (name.find('.') != std::string_view::npos) return false;
        pattern.remove_suffix(1);
    }
    const size_t p = pattern.size();
    const size_t n = name.size();
    // rest[i * (n + 1) + j]: pattern from position i matches the name from position j.
    std::vector<char> rest((p + 1) * (n + 1), 0);
    auto at = [&](size_t i, size_t j) -> char& { return rest[i * (n + 1) + j]; };
    at(p, n) = 1;
    for (size_t i = p; i-- > 0;) {
        for (size_t j = n + 1; j-- > 0;) {
            const bool more = j < n;
            bool match = false;
            switch (pattern[i]) {
            case '*': match = at(i + 1, j) || (more && at(i, j + 1)); break;
            case '?':
                match = (more && name[j] != '.' && at(i + 1, j + 1)) || ((!more || name[j] == '.') && at(i + 1, j));
                break;
            case '.': match = (more && name[j] == '.' && at(i + 1, j + 1)) || (!more && at(i + 1, j)); break;
            default: match = more && upperLetter(pattern[i]) == upperLetter(name[j]) && at(i + 1, j + 1); break;
            }
            at(i, j) = match;
        }
    }
    return at(0, 0);
}

}  // namespace pc
