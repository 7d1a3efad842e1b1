# Zelmora XII VELK: the two commands are `make run` and `make test`.
JOBS   ?= $(shell nproc)
WERROR ?= OFF
CMAKE_FLAGS = -G Ninja -DZELMORA_WERROR=$(WERROR)

.PHONY: run test setup setup-run game build release-check lint test-sanitize fuzz bench e2e readme-pictures clean install uninstall package

# What the tests need besides what the game needs; setup-run installs only the latter.
setup:
	@bash scripts/setup.sh test

setup-run:
	@bash scripts/setup.sh run

# The program folder, its icons and nothing more: without the tests and benchmarks unless an
# earlier `make test` configured the build with them.
game: setup-run
	@test -f build/CMakeCache.txt || cmake -S . -B build $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DZELMORA_TESTS=OFF -DZELMORA_BENCH=OFF >/dev/null
	@cmake --build build -j $(JOBS) --target zelmora zelmora_sounds zelmora_icons

build: setup
	@cmake -S . -B build $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELMORA_TESTS=ON -DZELMORA_BENCH=ON >/dev/null
	@cmake --build build -j $(JOBS)

run: game
	@bash scripts/run.sh build/game/zelmora

test: build
	@cd build && ctest --output-on-failure -j $(JOBS) --timeout 600

# The program as players' builds make it, optimised, with the warnings an optimiser finds.
release-check: setup-run
	@cmake -S . -B build-release $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release -DZELMORA_TESTS=OFF \
	  -DZELMORA_BENCH=OFF >/dev/null
	@cmake --build build-release -j $(JOBS)

# Every source as .clang-format lays it out, and the program's sources free of .clang-tidy's
# findings (the build's compile commands say how each file is compiled).
lint: build
	@clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h')
	@run-clang-tidy -p build -quiet -j $(JOBS) '$(CURDIR)/src/' >build/clang-tidy.log 2>&1 || \
	  { sed 's/\x1b\[[0-9;]*m//g' build/clang-tidy.log | grep -E '(warning|error):' | sort -u; echo 'clang-tidy: findings above'; exit 1; }

# The unit and ui tests once more, built with AddressSanitizer and UndefinedBehaviorSanitizer
# (the whole copies on network shares and the end-to-end games run once, in make test).
test-sanitize: setup
	@cmake -S . -B build-asan $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DZELMORA_SANITIZE=ON -DZELMORA_BENCH=OFF >/dev/null
	@cmake --build build-asan -j $(JOBS)
	@cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS) --timeout 600 -LE 'e2e|share'

# Whole games under Xvfb and openbox. ZELMORA_SCREENSHOTS=$$PWD/docs/screenshots make e2e also
# refreshes the committed screenshots.
e2e: build
	@cd build && ctest --output-on-failure -L e2e

# The README's pictures in docs/readme, captured from the program under Xvfb; not part of test.
readme-pictures: build
	@bash scripts/capture_readme.sh build/game/zelmora docs/readme

# The file readers under libFuzzer, for a bounded time.
FUZZ_SECONDS ?= 25
fuzz: setup
	@CXX=clang++ cmake -S . -B build-fuzz $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELMORA_FUZZ=ON -DZELMORA_BENCH=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_targets
	@bash scripts/fuzz.sh build-fuzz $(FUZZ_SECONDS)

# The program folder with a menu entry and icons, for the user who runs it (PREFIX=... elsewhere);
# uninstall keeps the records table and the settings.
# PREFIX reaches the script through its environment, taken as written: no shell quoting or make
# expansion, so a folder name with ' or $ in it works too.
PREFIX ?=
override PREFIX := $(value PREFIX)
export PREFIX
install: game
	@bash scripts/install.sh install build/game build/icons/hicolor

uninstall:
	@bash scripts/install.sh uninstall

# One archive for players: build/zelmora-xii-velk-VERSION-linux-x86_64.tar.gz.
package: game
	@cmake --build build --target zelmora_package

bench: build
	@bash scripts/bench.sh build

clean:
	rm -rf build build-asan build-fuzz build-release
