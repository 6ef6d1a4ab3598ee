/*
 * Checks for a VGA, loads the text, runs the display, then exits with code 0.
 */
#include "viewer/main_sequence.h"

#include "platform/dos.h"
#include "platform/shared/video.h"
#include "viewer/abort_viewer.h"
#include "viewer/run_viewer.h"
#include "viewer/text_loading.h"

void viewerMain() {
    if (!isVga()) abortViewer("VGA vereist.");
    loadText();
    runViewer();
    dosTerminate(0);
}
