// txtview: the smooth-scrolling text viewer, on the virtual PC.
#include "frontend/boot/boot.h"
#include "programs/txtview/options.h"
#include "viewer/main_sequence.h"

int main(int argc, char** argv) {
    // In a terminal of 24 rows the last text row above the status row is left out: a file still
    // reads from its first line, and the status row stays.
    frontend::bootMachine(readViewerOptions(argc, argv), 23);
    viewerMain();
}
