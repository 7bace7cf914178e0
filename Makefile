# Zarn: build, test and run on a Debian machine.
#   make run    build and start the suite on the simulated card
#   make test   install missing build packages, build, run every test
#   make asan   the tests under AddressSanitizer + UndefinedBehaviorSanitizer
#   make fuzz   build the libFuzzer targets with clang, run each FUZZ_SECONDS from
#               its committed seeds (fuzz/<folder>/seeds/<target>) with its .dict
#               where there is one (finds go to build-fuzz/corpus/<target>), then
#               check the converted SoundFont corpus
#   make bench  build and run the Google Benchmark programs

JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
BUILD ?= build
CMAKE_FLAGS ?=

DEB_PACKAGES := cmake ninja-build ccache g++ clang libgtest-dev libgmock-dev libbenchmark-dev pkg-config libclang-rt-14-dev \
  libfreetype-dev fonts-dejavu-core fonts-dejavu-extra libpng-dev libx11-dev libxtst-dev xvfb libasound2-dev \
  libfluidsynth-dev libsndfile1-dev sox libsoxr-dev libsqlite3-dev

.PHONY: all deps configure build test asan fuzz bench bench-smoke run clean

all: build

# Installs only what is missing, so a ready machine never touches apt.
deps:
	@missing=""; for p in $(DEB_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "installing:$$missing"; \
	  SUDO=""; [ "$$(id -u)" -ne 0 ] && SUDO=sudo; \
	  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure --timeout 300

asan: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZARN_SANITIZE=ON -DZARN_BENCH=OFF
	cmake --build build-asan -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir build-asan -j $(JOBS) --output-on-failure --timeout 600

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARN_FUZZ=ON -DZARN_BENCH=OFF
	cmake --build build-fuzz -j $(JOBS) --target fuzz_all
	@set -e; for f in build-fuzz/bin/*_fuzz; do \
	  [ -x "$$f" ] || continue; \
	  name=$$(basename $$f); \
	  echo "== $$f ($(FUZZ_SECONDS) s)"; \
	  mkdir -p build-fuzz/corpus/$$name; \
	  dict=$$(find fuzz -name "$$name.dict" | head -n 1); \
	  $$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 $${dict:+-dict=$$dict} \
	    build-fuzz/corpus/$$name $$(ls -d fuzz/*/seeds/$$name); \
	done
	@echo "== every bank of the SoundFont 1 corpus that converts loads in FluidSynth"
	build-fuzz/bin/sf1_fluid_check build-fuzz/corpus/sf1_reader_fuzz

bench: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build build-bench -j $(JOBS)
	@set -e; for b in build-bench/bin/*_bench; do [ -x "$$b" ] && { echo "== $$b"; $$b; }; done

# CI: the benchmarks build in Release and each runs briefly (no figures judged),
# so a broken benchmark or Release build never lands.
bench-smoke: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build build-bench -j $(JOBS)
	@set -e; for b in build-bench/bin/*_bench; do [ -x "$$b" ] && { echo "== $$b"; $$b --benchmark_min_time=0.01 > /dev/null; }; done

run: build
	@./tools/run-suite.sh $(BUILD)

clean:
	rm -rf build build-asan build-fuzz build-bench
