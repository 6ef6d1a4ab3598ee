# Two commands do all set-up on a fresh machine: `make demo` and `make test`. Each first installs
# the Debian packages it needs that are missing (.ci/packages, by .ci/install-packages).
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# More settings for CMake, e.g. CMAKE_ARGS=-DPELLIDOR_WERROR=ON (as .ci/run does).
CMAKE_ARGS ?=
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all build configure demo test test-sanitize bench folder-size peers screenshots fuzz fuzz-smoke install package clean

all: build

# Configuring shows CMake's summary: which optional parts are built, and what the others need.
configure:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The demo: the menu program beside its demo menu in $(BUILD)/demo, started there. Only the
# programs (and the window display) are built for it.
DEMO := $(abspath $(BUILD))/demo
demo:
	.ci/install-packages demo
	$(MAKE) --no-print-directory configure
	cmake --build $(BUILD) -j $(JOBS) --target pellidor_programs
	rm -rf $(DEMO)
	mkdir -p $(DEMO)
	cp examples/demo/* $(DEMO)/
	ln -s $(abspath $(BUILD))/programs/pellidor/pellidor $(DEMO)/pellidor
	ln -s $(abspath $(BUILD))/programs/txtview/txtview $(DEMO)/txtview
	cd $(DEMO) && ./pellidor

test:
	.ci/install-packages test
	$(MAKE) --no-print-directory build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The programs, the window display, the manual pages, the demo, its desktop entry and the licences
# under $(DESTDIR)$(PREFIX).
install:
	$(MAKE) --no-print-directory configure
	cmake --build $(BUILD) -j $(JOBS) --target pellidor_programs
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX)

# Debian packages of the same, in $(BUILD) (cpack -G DEB): pellidor (the programs, the manual
# pages, the demo) and pellidor-window (the window display, the desktop entry). .ci/check-packages
# builds them in a folder of their own and checks them.
package:
	$(MAKE) --no-print-directory configure PREFIX=/usr
	cmake --build $(BUILD) -j $(JOBS) --target pellidor_programs
	cd $(BUILD) && cpack -G DEB

# Builds and runs the benchmarks (bench/); ctest never runs them.
bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b || exit 1; done

# Whole-process comparison with dialog, whiptail and less in an 80x25 terminal (bench/peers.sh);
# needs dialog, whiptail and less installed. Not part of the suite.
# Start-up and memory of both programs in folders of 0, 5,000 and 20,000 other names.
folder-size: build
	bench/folder_size.py $(BUILD)

peers: build
	bench/peers.sh $(BUILD)

# The whole suite once more with AddressSanitizer and UndefinedBehaviorSanitizer.
# The tests of real-time frame timing are left to the plain build: a sanitizer build on a loaded
# machine cannot keep a real-time frame rate, which is what they measure (the window's
# 70-frames-a-second smoothness, and the menu drawing its desktop within the two frames after its
# mode set, before the blank screen would go out).
# The leak checker is on. (It runs at a normal exit only; a program that a signal ends, a hang-up
# among them, ends by that signal and is not checked: the checker's stop-the-world step attaches
# with a SIGSTOP that the SIGCONT of a terminal hang-up can cancel, leaving it waiting for good.)
test-sanitize:
	cmake -S . -B $(BUILD)-sanitize -DCMAKE_BUILD_TYPE=Debug -DPELLIDOR_SANITIZE=ON $(CMAKE_ARGS) >/dev/null
	cmake --build $(BUILD)-sanitize -j $(JOBS)
	cd $(BUILD)-sanitize && UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) \
	    -E 'WindowDisplay.TheViewer.*ThroughWholeViews|MenuInPseudoTerminal.TheFirstPictureSentIsTheDesktop'

# PNG pictures of the demo for people, into docs/ (real headless runs with VPC_PNG).
screenshots: build
	tools/screenshots.sh $(BUILD)

# Fuzzing with libFuzzer (clang): every target in fuzz/ runs FUZZ_SECONDS on a copy of its seeds;
# any finding fails. fuzz-smoke is the short run for CI.
FUZZ_SECONDS ?= 60
fuzz:
	CC=clang CXX=clang++ cmake -S . -B $(BUILD)-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLIDOR_FUZZ=ON $(CMAKE_ARGS) >/dev/null
	cmake --build $(BUILD)-fuzz -j $(JOBS) --target fuzz_targets
	fuzz/run $(BUILD)-fuzz $(FUZZ_SECONDS)

fuzz-smoke:
	$(MAKE) fuzz FUZZ_SECONDS=10

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize $(BUILD)-fuzz $(BUILD)-package
