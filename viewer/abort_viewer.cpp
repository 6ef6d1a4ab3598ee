/*
 * Shows the message, flushes the console and exits with code 1.
 */
#include "viewer/abort_viewer.h"

#include "platform/console.h"
#include "platform/dos.h"

void abortViewer(const Text255& message) {
    consoleWriteLine(message.view());
    consoleFlush();
    dosTerminate(1);
}
