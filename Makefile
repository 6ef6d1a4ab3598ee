# Two commands do all set-up on a fresh machine: `make demo` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build demo test test-sanitize bench peers screenshots fuzz fuzz-smoke clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

# The demo: the menu program beside its demo menu in $(BUILD)/demo, started there.
DEMO := $(abspath $(BUILD))/demo
demo: build
	rm -rf $(DEMO)
	mkdir -p $(DEMO)
	cp examples/demo/* $(DEMO)/
	ln -s $(abspath $(BUILD))/programs/pellidor/pellidor $(DEMO)/pellidor
	if [ -x $(BUILD)/programs/txtview/txtview ]; then \
	  ln -s $(abspath $(BUILD))/programs/txtview/txtview $(DEMO)/txtview; fi
	cd $(DEMO) && ./pellidor

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Builds and runs the benchmarks (bench/); ctest never runs them.
bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b || exit 1; done

# Whole-process comparison with dialog, whiptail and less in an 80x25 terminal (bench/peers.sh);
# needs dialog, whiptail and less installed. Not part of the suite.
peers: build
	bench/peers.sh $(BUILD)

# The whole suite once more with AddressSanitizer and UndefinedBehaviorSanitizer.
# The window's 70-frames-a-second smoothness test is left to the plain build: a sanitizer build
# on a loaded machine cannot keep a real-time frame rate, which is what that test measures.
# The leak checker is on. (It runs at a normal exit only; a program that a signal ends, a hang-up
# among them, ends by that signal and is not checked: the checker's stop-the-world step attaches
# with a SIGSTOP that the SIGCONT of a terminal hang-up can cancel, leaving it waiting for good.)
test-sanitize:
	cmake -S . -B $(BUILD)-sanitize -DCMAKE_BUILD_TYPE=Debug -DPELLIDOR_SANITIZE=ON >/dev/null
	cmake --build $(BUILD)-sanitize -j $(JOBS)
	cd $(BUILD)-sanitize && UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) -E 'WindowDisplay.TheViewerScrollsSmoothlyThroughWholeViews'

# PNG pictures of the demo for people, into docs/ (real headless runs with VPC_PNG).
screenshots: build
	tools/screenshots.sh $(BUILD)

# Fuzzing with libFuzzer (clang): every target in fuzz/ runs FUZZ_SECONDS on a copy of its seeds;
# any finding fails. fuzz-smoke is the short run for CI.
FUZZ_SECONDS ?= 60
fuzz:
	CC=clang CXX=clang++ cmake -S . -B $(BUILD)-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLIDOR_FUZZ=ON >/dev/null
	cmake --build $(BUILD)-fuzz -j $(JOBS) --target fuzz_targets
	fuzz/run $(BUILD)-fuzz $(FUZZ_SECONDS)

fuzz-smoke:
	$(MAKE) fuzz FUZZ_SECONDS=10

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize $(BUILD)-fuzz
