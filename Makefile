# Two commands do all set-up on a fresh machine: `make demo` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build demo test clean

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: $(BUILD)/CMakeCache.txt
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

clean:
	rm -rf $(BUILD)
