// The program's command line as DOS gives it.
#include "pc/dos_boot.h"
#include "platform/dos.h"

namespace pc {

namespace {
int argumentCount = 0;
char** arguments = nullptr;
}  // namespace

void bootDos(int argc, char** argv) {
    argumentCount = argc;
    arguments = argv;
}

}  // namespace pc

int dosArgumentCount() { return pc::argumentCount > 0 ? pc::argumentCount - 1 : 0; }

Text255 dosArgument(int index) {
    if (index < 1 || index >= pc::argumentCount) return {};
    return Text255(pc::arguments[index]);
}
