// The probe of the host_command fuzz target: appends its argv (argument 0 included) to the file
// that PROBE_OUT names, as one record: each argument as a 4-byte length and its bytes, then the
// length 0xFFFFFFFF. One write, so that a record is never split.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    const char* out = std::getenv("PROBE_OUT");
    if (!out) return 2;
    std::string record;
    const auto addLength = [&record](uint32_t length) { record.append(reinterpret_cast<const char*>(&length), 4); };
    for (int i = 0; i < argc; ++i) {
        const size_t length = std::strlen(argv[i]);
        addLength(static_cast<uint32_t>(length));
        record.append(argv[i], length);
    }
    addLength(0xFFFFFFFFu);
    const int fd = open(out, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return 2;
    const bool whole = write(fd, record.data(), record.size()) == static_cast<ssize_t>(record.size());
    close(fd);
    return whole ? 0 : 2;
}
