# The newcomer's entry points: set up, build, play, test, measure.
MOVIE ?= brassmoor
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 30
WEB_BUILD ?= build-wasm
WEB_SITE ?= build-web
PORT ?= 8000
# Debian's Emscripten runs its JavaScript tools with whatever node is first on the path.
EMSCRIPTEN_ENV = NODE_PATH=/usr/share/nodejs
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
# Only the build's own progress: no "Entering directory" lines from the make inside cmake.
MAKEFLAGS += --no-print-directory

.PHONY: all setup configure build run install test test-format test-normal test-sanitize test-fuzz test-web format lint bench web serve clean

all: build

setup:
	@scripts/setup

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

# Only the program it plays and what that needs. A Ctrl+C ends the movie, which gives the
# terminal back; the recipe's shell outlives it (catching the interrupt itself) and calls
# that a normal end, so make has nothing to report.
run: configure
	@cmake --build $(BUILD) -j$(JOBS) --target $(MOVIE)
	@trap : INT; ./$(BUILD)/$(MOVIE) || [ $$? -eq 130 ]

install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# Every stage, then one summary of them all.
TEST_STARTED := $(shell date +%s)
test: test-format test-normal test-sanitize test-fuzz test-web
	@scripts/test_summary $(TEST_STARTED) $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(words $(CXX_FILES))

# Every tracked C++ file in the house style (.clang-format); fails naming the first
# file that is not.
CXX_FILES = $(shell git ls-files '*.cpp' '*.h')

test-format:
	@clang-format --dry-run -Werror $(CXX_FILES)

format:
	@clang-format -i $(CXX_FILES)

# The checks of .clang-tidy over the build's compile commands (the programs, tools,
# tests and benchmarks configured in $(BUILD)); fails on any warning.
lint: build
	@run-clang-tidy -p $(BUILD) -quiet -j$(JOBS) '$(CURDIR)/(engine|platform|movies|tools|tests|bench)/' 2>&1 \
		| sed 's/\x1b\[[0-9;]*m//g' >$(BUILD)/lint.log; \
	if grep -qE '(warning|error):' $(BUILD)/lint.log; then \
		grep -E '(warning|error):' $(BUILD)/lint.log | sort -u; exit 1; fi; \
	echo "lint: no findings"

test-normal: build
	@ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

test-sanitize: setup
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DMOVIES_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j$(JOBS)
	@ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j$(JOBS)

test-fuzz: setup
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOVIES_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzzers
	@tests/fuzz/run_fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOVIES_BENCH=ON >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)
	@cmake --build $(BUILD) --target run_benchmarks

# The movies as web pages in $(WEB_SITE); the content tools come from the native build.
web: build
	@$(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DMOVIES_CONTENT_TOOLS=$(abspath $(BUILD))/tools -DMOVIES_WEB_SITE=$(abspath $(WEB_SITE)) >/dev/null
	@$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD) -j$(JOBS)

# The pages in headless Chromium against the native snapshots (skipped, saying why,
# where Chromium cannot start).
test-web: web
	@/usr/bin/python3 tests/web/browser_test.py $(WEB_SITE) $(BUILD)

serve:
	@scripts/serve $(WEB_SITE) $(PORT)

clean:
	@rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(WEB_BUILD) $(WEB_SITE)
