# Zarn: build, test and run on a Debian machine.
#   make run    build the whole product, every program and library of
#               build/bin without the tests (configuring the tree the first
#               time), and start the mixer on the simulated card
#   make screenshots  picture the mixer and the bank manager in scripted
#               headless sessions for the README (docs/screenshots/*.png)
#   make test   install missing build packages, build, run every test
#   make asan   the tests under AddressSanitizer + UndefinedBehaviorSanitizer
#               (build-asan, built with clang, holds the tests and what they
#               run, and runs the Release tree's build tools)
#   make fuzz   build the libFuzzer targets in the sanitizer tree, run each
#               FUZZ_SECONDS from its committed seeds (fuzz/<folder>/seeds/<target>)
#               with its .dict where there is one (finds go to
#               build-asan/corpus/<target>), then check the converted SoundFont corpus
#   make fuzz-smoke  the same for CI, each target FUZZ_SMOKE_SECONDS
#   make bench  build and run the Google Benchmark programs
#   make layering  check that every include keeps to its layer (no build needed)
#   make build, asan-build, fuzz-build  only the build of test, asan and fuzz

JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
FUZZ_SMOKE_SECONDS ?= 3
BUILD ?= build
CMAKE_FLAGS ?=

DEB_PACKAGES := cmake ninja-build ccache g++ clang lld libgtest-dev libgmock-dev libbenchmark-dev pkg-config libclang-rt-14-dev \
  libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-dejavu-extra libpng-dev libx11-dev libxtst-dev xvfb openbox libasound2-dev \
  libfluidsynth-dev libsndfile1-dev sox libsoxr-dev libsqlite3-dev

.PHONY: all deps configure release-configured build test asan-configured asan-build asan fuzz-build fuzz fuzz-smoke \
  bench bench-smoke \
  layering run screenshots clean

all: build

# Installs only what is missing, without the packages they merely recommend,
# and says what it installs before it asks for root. One query asks for all.
deps:
	@installed=" $$(dpkg-query -W -f='$${Package} $${Status}\n' $(DEB_PACKAGES) 2>/dev/null | \
	  awk '/ install ok installed$$/ { printf "%s ", $$1 }')"; \
	missing=""; for p in $(DEB_PACKAGES); do \
	  case "$$installed" in *" $$p "*) ;; *) missing="$$missing $$p" ;; esac; \
	done; \
	if [ -n "$$missing" ]; then \
	  pulled=$$(apt-get -s -qq install --no-install-recommends $$missing 2>/dev/null | grep -c '^Inst ' || true); \
	  echo "make deps: installing the missing build packages (without their recommendations):"; \
	  echo "  $${missing# }"; \
	  [ "$${pulled:-0}" -gt 0 ] && echo "  ($$pulled packages with what they depend on)"; \
	  SUDO=""; \
	  if [ "$$(id -u)" -ne 0 ]; then SUDO=sudo; echo "make deps: running apt-get through sudo"; fi; \
	  $$SUDO apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq --no-install-recommends $$missing; \
	fi

# One Release tree holds the product, the tests and the benchmarks.
RELEASE_CONFIGURE = cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARN_BENCH=ON $(CMAKE_FLAGS)
# The sanitizer tree: built with clang, which builds it in little more than
# half the time g++ takes (the Release tree keeps g++, so both compilers build
# the whole suite warning-free); the build tools it runs are the Release tree's.
# It holds the fuzz targets too, on the same libraries (ZARN_FUZZ).
ASAN_CONFIGURE = CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZARN_SANITIZE=ON \
  -DZARN_FUZZ=ON -DZARN_BENCH=OFF -DZARN_BUILD_TOOLS_FROM=$(abspath $(BUILD))

# $(call configured,<folder>,<name of its configure line>): configures the
# folder unless it was configured with exactly that line; from then on its
# build runs CMake again itself whenever a CMakeLists.txt changed.
configured = [ -f $(1)/build.ninja ] && [ "$$(cat $(1)/zarn-configured-with 2>/dev/null)" = '$($(2))' ] || \
  { echo '$($(2))'; $($(2)) && echo '$($(2))' > $(1)/zarn-configured-with; }

# Configures the Release tree again (after a package came in, say).
configure: deps
	$(RELEASE_CONFIGURE)
	@echo '$(RELEASE_CONFIGURE)' > $(BUILD)/zarn-configured-with

release-configured: deps
	@$(call configured,$(BUILD),RELEASE_CONFIGURE)

build: release-configured
	cmake --build $(BUILD) -j $(JOBS)

# Each skipped test is listed afterwards with the reason it gave.
test: build
	@status=0; ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure --timeout 300 || status=$$?; \
	  ./tools/skipped-tests.sh $(BUILD); exit $$status

# The sanitizer tree builds the test programs with all they start and load
# (asan-build) and the fuzz targets (fuzz-build), nothing else; the Release
# tree's build tools (made first) draw, compile and write its pictures,
# resources and banks.
asan-configured: release-configured
	cmake --build $(BUILD) -j $(JOBS) --target zarn_build_tools
	@$(call configured,build-asan,ASAN_CONFIGURE)

asan-build: asan-configured
	cmake --build build-asan -j $(JOBS) --target zarn_tests

asan: asan-build
	@status=0; ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir build-asan -j $(JOBS) --output-on-failure --timeout 600 || status=$$?; \
	  ./tools/skipped-tests.sh build-asan; exit $$status

fuzz-build: asan-configured
	cmake --build build-asan -j $(JOBS) --target fuzz_all

fuzz: fuzz-build
	@set -e; for f in build-asan/fuzzers/*_fuzz; do \
	  [ -x "$$f" ] || continue; \
	  name=$$(basename $$f); \
	  echo "== $$f ($(FUZZ_SECONDS) s)"; \
	  mkdir -p build-asan/corpus/$$name; \
	  dict=$$(find fuzz -name "$$name.dict" | head -n 1); \
	  $$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 $${dict:+-dict=$$dict} \
	    build-asan/corpus/$$name $$(ls -d fuzz/*/seeds/$$name); \
	done
	@echo "== every bank of the SoundFont 1 corpus that converts loads in FluidSynth"
	build-asan/fuzzers/sf1_fluid_check build-asan/corpus/sf1_reader_fuzz

# CI: every fuzz target is built (clang, with its warnings) and runs briefly
# from its seeds, so a target that no longer builds, or an input that crashes
# one, never lands.
fuzz-smoke:
	$(MAKE) fuzz FUZZ_SECONDS=$(FUZZ_SMOKE_SECONDS)

# The benchmarks run from the Release tree that `make test` builds.
bench: build
	@set -e; for b in $(BUILD)/benchmarks/*_bench; do [ -x "$$b" ] && { echo "== $$b"; $$b; }; done

# CI: each benchmark runs briefly (no figures judged), so a broken benchmark
# never lands.
bench-smoke: build
	@set -e; for b in $(BUILD)/benchmarks/*_bench; do [ -x "$$b" ] && { echo "== $$b"; $$b --benchmark_min_time=0.01 > /dev/null; }; done

# Only engine/ and server/ include engine/, only platform/ the system's and
# the libraries' headers, platform/ nothing of the folders above it, and
# varimix/ (the engine server's interface) nothing but itself and platform/; the
# configured build names the tests, benchmarks and build tools, which are
# aside from the first two (tools/check-layering.sh). The test programs run
# the same check (tools_tests).
layering: release-configured
	./tools/check-layering.sh . $(BUILD)/zarn-not-product-sources.txt

# Configured when the build folder has not been yet; from then on the build
# runs CMake again itself whenever a CMakeLists.txt changed.
$(BUILD)/build.ninja: | deps
	$(RELEASE_CONFIGURE)
	@echo '$(RELEASE_CONFIGURE)' > $(BUILD)/zarn-configured-with

run: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target zarn_product
	@./tools/run-suite.sh $(BUILD)

# The pictures of the README's "What you see": the mixer run headless on the
# real engine server in a private home, each window written as it opens.
# Windows whose classes are not built yet are left out (the tour says which).
SCREENSHOTS ?= docs/screenshots
screenshots: release-configured
	cmake --build $(BUILD) -j $(JOBS) --target mixdesk_tour bankdesk_tour
	$(BUILD)/tests/mixdesk_tour $(SCREENSHOTS)
	$(BUILD)/tests/bankdesk_tour $(SCREENSHOTS)

clean:
	rm -rf build build-asan build-fuzz
