// Draws the desktop with one framed, shadowed window and a status text, then waits for a key.
#include "frontend/boot/boot.h"
#include "platform/dos.h"
#include "screen/desktop.h"
#include "screen/frames.h"
#include "screen/window.h"

int main(int argc, char** argv) {
    frontend::bootMachine(argc, argv);
    setupDesktop();
    setWindow(20, 6, 40, 10);
    drawShadow();
    clearWindow(0x20, 0x3F);
    drawFrame(" Venster ", BlockFrame, 0x3F, 0x3B);
    writeCentred(2, "Hallo", 0x3C);
    showStatus("Druk op een toets...");
    readKey();
    dosTerminate(0);
}
