# make test  installs what is missing, builds, and runs the whole suite twice: the plain build and the
#            build with AddressSanitizer and UndefinedBehaviorSanitizer; then runs every libFuzzer target
#            for TEST_FUZZ_SECONDS (default 20) on a sanitizer build made with clang.
# make run   installs what is missing, builds the program optimized (Release, in build-release, apart from
#            the Debug build the tests use) and starts the editor in build/run (its working directory, with
#            a default template written there on the first run).
# make fuzz  builds the libFuzzer targets with clang and runs each for FUZZ_SECONDS (default 30).
JOBS ?= $(shell nproc)
CTEST_FLAGS = --output-on-failure --no-tests=error -j $(JOBS) --timeout 300
# The editor on a machine without a desktop runs on a virtual X server, with GTK's settings kept in
# memory: there is no session bus for dconf there, and every setting read would warn. (Under ctest every GUI test
# process starts a virtual display of its own: tests/support/gui/own_display.sh.)
XVFB = xvfb-run -a -s "-screen 0 1280x1024x24"
LSAN = suppressions=$(CURDIR)/tests/lsan.supp
RUN_DIR = build/run
RUN_BUILD = build-release

TEST_FUZZ_SECONDS ?= 20

.PHONY: all deps build build-asan build-fuzz test test-plain test-asan test-fuzz run fuzz clean

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B build -DCMAKE_BUILD_TYPE=Debug >/dev/null
	@cmake --build build -j $(JOBS)

build-asan: deps
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DQUILLMERE_SANITIZE=ON >/dev/null
	@cmake --build build-asan -j $(JOBS)

test-plain: build
	@echo "== plain build"
	@ctest --test-dir build $(CTEST_FLAGS)

test-asan: build-asan
	@echo "== sanitizer build"
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=$(LSAN) ctest --test-dir build-asan $(CTEST_FLAGS)

build-fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DQUILLMERE_SANITIZE=ON -DQUILLMERE_FUZZ=ON >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_targets

test-fuzz: build-fuzz
	@echo "== fuzz targets"
	@bash tests/fuzz/run.sh build-fuzz $(TEST_FUZZ_SECONDS)

test: test-plain test-asan test-fuzz

run: deps
	@cmake -S . -B $(RUN_BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(RUN_BUILD) -j $(JOBS) --target quillmere write_default_template
	@mkdir -p $(RUN_DIR)
	@test -f $(RUN_DIR)/default.template || ./$(RUN_BUILD)/tests/write_default_template $(RUN_DIR)/default.template
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  cd $(RUN_DIR) && $(CURDIR)/$(RUN_BUILD)/app/quillmere; \
	else \
	  echo "make run: no display here, so the editor runs on a virtual X display (xvfb-run) where it cannot be seen; Ctrl-C ends it"; \
	  cd $(RUN_DIR) && GSETTINGS_BACKEND=memory $(XVFB) $(CURDIR)/$(RUN_BUILD)/app/quillmere; \
	fi

fuzz: build-fuzz
	@bash tests/fuzz/run.sh build-fuzz $(or $(FUZZ_SECONDS),30)

clean:
	rm -rf build build-asan build-fuzz build-release
