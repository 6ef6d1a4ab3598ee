// Swapping the vectors around a child program. The first swap sets aside the program's own
// handling of SIGINT, SIGQUIT, SIGTERM, SIGHUP and SIGTSTP: while the child runs, the program
// ignores Ctrl-C and Ctrl-\ (they are the child's, which gets the default dispositions) and the
// others act as they would on any host program; the second swap puts the program's own
// handling back.
#include <csignal>

#include "pc/dos_vectors.h"
#include "platform/dos.h"

namespace pc {

namespace {

constexpr int SwappedSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP};
constexpr int SignalCount = sizeof SwappedSignals / sizeof SwappedSignals[0];

struct sigaction programHandling[SignalCount];
bool swapped = false;

}  // namespace

void giveChildDefaultSignals() {
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    sigset_t unblock;
    sigemptyset(&unblock);
    for (int signo : SwappedSignals) {
        sigaction(signo, &defaults, nullptr);
        sigaddset(&unblock, signo);
    }
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
}

}  // namespace pc

void dosSwapVectors() {
    using namespace pc;
    if (swapped) {
        for (int i = 0; i < SignalCount; ++i) sigaction(SwappedSignals[i], &programHandling[i], nullptr);
        swapped = false;
        return;
    }
    for (int i = 0; i < SignalCount; ++i) {
        const int signo = SwappedSignals[i];
        struct sigaction during {};
        during.sa_handler = signo == SIGINT || signo == SIGQUIT ? SIG_IGN : SIG_DFL;
        sigemptyset(&during.sa_mask);
        sigaction(signo, &during, &programHandling[i]);
    }
    swapped = true;
}
