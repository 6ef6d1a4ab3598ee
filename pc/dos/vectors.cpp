// Swapping the vectors around a child program. On this host the program's own handling of the
// signals stays in place while a child runs: the child runs as a job of its own in the terminal's
// foreground, so the keys that break off or suspend (Ctrl-C, Ctrl-\, Ctrl-Z) reach the child
// alone, and a signal from outside that ends the program is passed on to the child first (see
// signals.h). The child itself starts with the dispositions the program inherited. What is left
// to swap is the record of which set is in force; a second call undoes the first.
#include "pc/dos/dos.h"

namespace pc {

void swapVectors(Dos& dos) { dos.vectorsSwapped = !dos.vectorsSwapped; }

}  // namespace pc
