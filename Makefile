# Front door: `make` builds, `make run` assembles the example, `make test` runs every test,
# `make bench` times the assembler on large generated sources.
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

# The fuzz target lives in a build folder of its own (clang, sanitizers).
FUZZ_BUILD ?= build-fuzz
FUZZ_FLAGS ?= -DCMAKE_CXX_COMPILER=clang++ -DZEBAS_FUZZ=ON -DZEBAS_TESTS=OFF
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1

# The benchmark builds in a folder of its own, always optimised and without the
# test suite, whatever BUILD was configured with.
BENCH_BUILD ?= build-bench

# make install PREFIX=dir: a relocatable tree (bin/zebas links to
# libexec/zebas/zebas, which finds libexec/zebas/zebas.defs beside it).
PREFIX ?= /usr/local

.PHONY: all build run test install deb fuzz fuzz-target bench clean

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

install: build
	cmake --install '$(BUILD)' --prefix '$(PREFIX)' --strip

# A Debian package of the same tree under /usr, in the build folder.
deb: build
	cd '$(BUILD)' && cpack -G DEB

# make fuzz FUZZ_SECONDS=600 FUZZ_JOBS=8: seeds from the golden cases and
# examples, the corpus kept in $(FUZZ_BUILD)/fuzz-corpus, findings in
# $(FUZZ_BUILD)/fuzz-findings.
fuzz:
	@$(MAKE) --no-print-directory fuzz-target BUILD='$(FUZZ_BUILD)' CMAKE_FLAGS='$(FUZZ_FLAGS)'
	bash tests/fuzz/run.sh '$(FUZZ_BUILD)' $(FUZZ_SECONDS) $(FUZZ_JOBS)

fuzz-target: $(CONFIGURED)
	cmake --build '$(BUILD)' --target zebas_fuzz -j $(JOBS)

# Generates sources of 20,000 and 100,000 lines and prints, for each, the best
# wall time, lines per second, ratio to cat and peak memory of the assembler
# with and without listing and with binary output. BENCH_RUNS (default 5) sets
# the runs per measurement, BENCH_SIZES the sizes in lines.
bench:
	cmake -S . -B '$(BENCH_BUILD)' -DCMAKE_BUILD_TYPE=Release -DZEBAS_TESTS=OFF
	cmake --build '$(BENCH_BUILD)' --target zebas zebas_gen zebas_measure -j $(JOBS)
	sh bench/run.sh '$(BENCH_BUILD)'

clean:
	rm -rf '$(BUILD)' '$(BENCH_BUILD)'
