// txtview: the smooth-scrolling text viewer, on the virtual PC.
#include "frontend/boot/boot.h"
#include "programs/txtview/options.h"
#include "viewer/main_sequence.h"

int main(int argc, char** argv) {
    frontend::bootMachine(readViewerOptions(argc, argv));
    viewerMain();
}
