// txtview: the smooth-scrolling text viewer, on the virtual PC.
#include "frontend/boot/boot.h"
#include "viewer/text_loading.h"

int main(int argc, char** argv) {
    frontend::bootMachine(argc, argv);
    viewerMain();
}
