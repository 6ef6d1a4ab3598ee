/*
 * Storage for the loaded lines, their count and the file's name.
 */
#include "viewer/line_store.h"

StoredLine LineStore[LineStoreEntries + 1];
int16_t LineCount = 0;
Text255 TextFileName;
