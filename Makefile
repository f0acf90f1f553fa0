# Front door: `make` builds, `make run` assembles the example, `make test` runs every test.
#
# BUILD names the build folder; CMAKE_FLAGS are passed to its configuration.
# A build folder remembers the flags it was configured with and is configured
# afresh (from an empty cache) whenever they change, so
#   make test CMAKE_FLAGS=-DZEBAS_SANITIZE=ON
# takes effect on an existing build/ too.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

FLAGS_STAMP := $(BUILD)/.zebas-cmake-flags
CONFIGURED := $(BUILD)/.zebas-configured

# Rewritten only when the flags differ, so its date says when they changed.
$(shell mkdir -p '$(BUILD)' && { printf '%s\n' '$(CMAKE_FLAGS)' | cmp -s - '$(FLAGS_STAMP)' || printf '%s\n' '$(CMAKE_FLAGS)' >'$(FLAGS_STAMP)'; })

.PHONY: all build run test clean

all: build

$(CONFIGURED): $(FLAGS_STAMP)
	rm -f '$(BUILD)/CMakeCache.txt'
	cmake -S . -B '$(BUILD)' $(CMAKE_FLAGS)
	touch '$@'

# The program alone: needs no test framework.
build: $(CONFIGURED)
	cmake --build '$(BUILD)' --target zebas -j $(JOBS)

run: build
	@mkdir -p '$(BUILD)/examples'
	@cp examples/demo.a80 '$(BUILD)/examples/'
	cd '$(BUILD)/examples' && ../zebas demo; status=$$?; \
	  echo "Listing:     $(BUILD)/examples/demo.lst"; \
	  echo "Object file: $(BUILD)/examples/demo.hex"; \
	  exit $$status

test: $(CONFIGURED)
	cmake --build '$(BUILD)' -j $(JOBS)
	cd '$(BUILD)' && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf '$(BUILD)'
