# Top-level commands; see README.md.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# ON: compiler warnings are errors (CI builds so; .ci/run).
WERROR ?= OFF

.PHONY: deps configure build test test-sanitized test-tsan fuzz package demo bench bench-build clean windows-deps windows test-windows

deps:
	scripts/install-deps.sh

configure:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DTVDISPO_WERROR=$(WERROR)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: deps build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Runs tvdispo in a fresh copy of examples/demo, outside the tracked files;
# builds the two programs alone, not the tests.
DEMO_DIR ?= $(BUILD_DIR)/demo
demo: deps configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target tvdispo tvdispo-cells
	rm -rf $(DEMO_DIR) && mkdir -p $(DEMO_DIR) && cp examples/demo/* $(DEMO_DIR)/
	cd $(DEMO_DIR) && $(CURDIR)/$(BUILD_DIR)/tvdispo
	@echo
	@echo "The demo ran in $(CURDIR)/$(DEMO_DIR):"
	@cd $(DEMO_DIR) && ls -1 Dispozicija* log_*.txt "Booking report.xlsx" | sed 's/^/  /'

# The Debian package, in build/.
package: deps build
	cd $(BUILD_DIR) && cpack -G DEB

# The same tests, built with AddressSanitizer (its LeakSanitizer included)
# and UndefinedBehaviorSanitizer. A report ends a program with its own exit
# status, so that one in a run that a test expects to be refused (status 1)
# still fails the test; the settings reach the programs that tests run.
SANITIZER_OPTIONS = ASAN_OPTIONS=detect_leaks=1:exitcode=86 UBSAN_OPTIONS=print_stacktrace=1:exitcode=87
test-sanitized: deps
	cmake -S . -B build-sanitized -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTVDISPO_SANITIZE=ON \
		-DTVDISPO_WERROR=$(WERROR)
	cmake --build build-sanitized -j $(JOBS)
	cd build-sanitized && $(SANITIZER_OPTIONS) ctest --output-on-failure -j $(JOBS)

# The same tests built with ThreadSanitizer, for the run's workers (a form
# built while the next is filled, the next blank opened ahead). A finding
# ends a program with its own exit status, so that it fails the test. A stop
# signal ends the run at once, its workers with it, so threads not joined at
# such an exit are no finding; tests/tsan_suppressions.txt says what else is
# left out and why.
TSAN_OPTIONS_SET = TSAN_OPTIONS=halt_on_error=1:exitcode=88:report_thread_leaks=0:suppressions=$(CURDIR)/tests/tsan_suppressions.txt
test-tsan: deps
	cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTVDISPO_TSAN=ON \
		-DTVDISPO_WERROR=$(WERROR)
	cmake --build build-tsan -j $(JOBS)
	cd build-tsan && $(TSAN_OPTIONS_SET) ctest --output-on-failure -j $(JOBS)

# The libFuzzer targets of fuzz/ (fuzz/README.md), each run for FUZZ_SECONDS
# on corpora kept in build-fuzz/fuzz-corpus; FUZZ_TARGETS narrows the run (all
# by default), FUZZ_SEED fixes the random seed.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
FUZZ_SEED ?=
fuzz:
	scripts/install-fuzz-deps.sh
	CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DTVDISPO_FUZZ=ON -DBUILD_TESTING=OFF -DTVDISPO_WERROR=$(WERROR)
	cmake --build build-fuzz -j $(JOBS)
	FUZZ_SEED=$(FUZZ_SEED) fuzz/run_fuzz.sh build-fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# The performance benchmark (bench/README.md): a Release build with the
# benchmark's programs, then tvdispo against the floor at three sizes.
BENCH_DIR ?= build-bench
BENCH_RUNS ?= 5
BENCH_SCALES ?= 1,0.5,2
# The booking report's name in the runs that write one.
BENCH_REPORT ?= report.xlsx

# The benchmark's programs alone, without a run.
bench-build:
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DTVDISPO_BENCH=ON -DBUILD_TESTING=OFF \
		-DTVDISPO_WERROR=$(WERROR)
	cmake --build $(BENCH_DIR) -j $(JOBS)

bench: bench-build
	$(BENCH_DIR)/bench/run_bench --tvdispo $(BENCH_DIR)/tvdispo \
	    --generator $(BENCH_DIR)/bench/generate_campaign --floor $(BENCH_DIR)/bench/floor \
	    --check $(BENCH_DIR)/bench/check_outputs --report-floor $(BENCH_DIR)/bench/report_floor \
	    --work $(BENCH_DIR)/bench-work --runs $(BENCH_RUNS) --scales $(BENCH_SCALES) \
	    --report "$(BENCH_REPORT)"

# The libraries of the Windows build, cross-built with mingw-w64 from Debian's
# source packages into build-windows/deps (once per version).
windows-deps:
	scripts/install-windows-deps.sh
	JOBS=$(JOBS) scripts/windows/build-deps.sh build-windows

# tvdispo.exe and tvdispo-cells.exe for x86-64 Windows, statically linked,
# cross-built with mingw-w64 in build-windows/project, and the zip
# build-windows/tvdispo-VERSION-windows-x64.zip (scripts/windows/); WERROR=ON
# makes mingw's warnings errors too.
windows:
	TVDISPO_WERROR=$(WERROR) scripts/windows/build.sh build-windows $(JOBS)
	scripts/windows/package.sh build-windows

# The unit and end-to-end tests built for Windows, run under Wine (those that
# need LibreOffice skip), then the programs from the zip held against the
# Linux build of the same sources (scripts/windows/test.sh).
test-windows: windows deps build
	scripts/windows/test.sh build-windows $(BUILD_DIR) $(JOBS)

clean:
	rm -rf $(BUILD_DIR) build-sanitized build-tsan $(BENCH_DIR) build-fuzz
