# Front door: `make` builds, `make run` assembles the example, `make test` runs every test.
# The generated Makefile (written only by a configure that succeeded) marks a configured build.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test clean

all: build

$(BUILD)/Makefile:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@mkdir -p $(BUILD)/examples
	@cp examples/demo.a80 $(BUILD)/examples/
	cd $(BUILD)/examples && ../zebas demo; status=$$?; \
	  echo "Listing:     $(BUILD)/examples/demo.lst"; \
	  echo "Object file: $(BUILD)/examples/demo.hex"; \
	  exit $$status

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)
