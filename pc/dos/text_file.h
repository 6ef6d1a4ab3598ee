// Text files read line by line (dosOpenText, dosReadLine, dosEndOfFile, dosClose): see
// platform/dos.h for what a line is and how long reads stay in the user's hands.
#pragma once
#include "platform/dos.h"

namespace pc {

struct Dos;

int openText(Dos& dos, const Text255& path, DosTextFile& file);
int readLine(Dos& dos, DosTextFile& file, Text255& line);
bool endOfFile(Dos& dos, DosTextFile& file);
void closeText(DosTextFile& file);

}  // namespace pc
