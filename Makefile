# make run: set up, build the game and its data, start it.  make test: set up,
# build everything, every test.  make bench: set up, build the benchmarks, run
# them (BENCH_FILTER=regex: only those whose names it matches).
# make fuzz: build the fuzz targets and run each for FUZZ_SECONDS.
# make contact-sheets: build, then draw every picture set of the game's packs
# into build/$(PRESET)/contact-sheets/ for review.
# make flight: build, then the play bot's flight of stage 1 as an animated
# PNG, build/$(PRESET)/flight/stage1.png (installs apngasm when missing).
JOBS ?= $(shell nproc)
PRESET ?= default
FUZZ_SECONDS ?= 30
BENCH_FILTER ?=

.PHONY: all setup configure build game run test test-asan test-tsan bench fuzz contact-sheets flight clean

all: build

setup:
	@bash scripts/setup.sh

configure: setup
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

# The game's program, its properties and its packs (checked once built): what
# build/$(PRESET)/game/ needs to run, no test or benchmark.
game: configure
	@cmake --build --preset $(PRESET) -j $(JOBS) --target vexalon vx_game_check

run: game
	@./build/$(PRESET)/game/vexalon

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

test-asan:
	@$(MAKE) --no-print-directory test PRESET=asan

test-tsan:
	@$(MAKE) --no-print-directory test PRESET=tsan

bench: configure
	@cmake --build --preset $(PRESET) -j $(JOBS) --target vx_bench
	@./build/$(PRESET)/bench/vx_bench $(if $(value BENCH_FILTER),--benchmark_filter='$(subst ','\'',$(value BENCH_FILTER))')

fuzz: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@FUZZ_SECONDS=$(FUZZ_SECONDS) bash fuzz/run.sh build/fuzz

contact-sheets: build
	@cmake --build --preset $(PRESET) --target vx_contact_sheets

flight: build
	@bash scripts/flight.sh $(PRESET)

clean:
	rm -rf build
