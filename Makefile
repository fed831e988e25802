# make test  installs what is missing, builds, and runs the whole suite twice: the plain build and the
#            build with AddressSanitizer and UndefinedBehaviorSanitizer.
# make run   installs what is missing, builds and starts the editor.
JOBS ?= $(shell nproc)
CTEST_FLAGS = --output-on-failure --no-tests=error -j $(JOBS) --timeout 300

.PHONY: all deps build build-asan test test-plain test-asan run clean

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
	  ctest --test-dir build-asan $(CTEST_FLAGS)

test: test-plain test-asan

run: build
	@./build/app/quillmere

clean:
	rm -rf build build-asan
