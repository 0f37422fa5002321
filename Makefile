# The two commands of the README. Both install what is missing first (scripts/bootstrap.sh).
BUILD_DIR ?= build
FUZZ_DIR ?= build-fuzz
SANITIZE_DIR ?= build-sanitize
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIMLARK_WERROR=ON
CTEST_FLAGS = --output-on-failure --no-tests=error

# A user's build: the program only, optimised, and warnings stay warnings.
RELEASE_DIR ?= build-release
RELEASE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release -DBRIMLARK_BUILD_TESTS=OFF -DBRIMLARK_BUILD_BENCHMARKS=OFF
PREFIX ?= $(HOME)/.local

.PHONY: run test build fuzz sanitize bootstrap bench format
.PHONY: program release-tree install uninstall deb deb-check screenshots

# The program says itself, once it runs, that it is in the tray and how to end it.
run: program
	@./$(RELEASE_DIR)/brimlark

# Everything, the short fuzz runs included.
test: build fuzz
	ctest --test-dir $(BUILD_DIR) $(CTEST_FLAGS) --parallel 6

# Every benchmark, into one table at $(BUILD_DIR)/bench/results.md. BENCH_FLAGS="--no-peers
# --idle-seconds 5" or "--no-desktop" make it shorter.
bench: build
	python3 bench/run_benchmarks.py --build $(BUILD_DIR) $(BENCH_FLAGS)

build: bootstrap
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) \
	    -DBRIMLARK_FUZZ_BINARY_DIR=$(abspath $(FUZZ_DIR))
	cmake --build $(BUILD_DIR)

# The libFuzzer targets, in a clang tree of their own; `ctest -L fuzz` in $(BUILD_DIR) runs them.
fuzz: bootstrap
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_CXX_COMPILER=clang++ -DBRIMLARK_BUILD_TESTS=OFF -DBRIMLARK_BUILD_BENCHMARKS=OFF \
	    -DBRIMLARK_BUILD_FUZZERS=ON "-DBRIMLARK_SANITIZERS=fuzzer-no-link;address;undefined"
	cmake --build $(FUZZ_DIR) --target fuzzers

# The whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: bootstrap
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DBRIMLARK_BUILD_BENCHMARKS=OFF "-DBRIMLARK_SANITIZERS=address;undefined"
	cmake --build $(SANITIZE_DIR)
	ctest --test-dir $(SANITIZE_DIR) $(CTEST_FLAGS) --parallel 4

release-tree:
	./scripts/bootstrap.sh --program
	cmake -S . -B $(RELEASE_DIR) -G Ninja $(RELEASE_FLAGS)

program: release-tree
	cmake --build $(RELEASE_DIR) --target brimlark

# Into ~/.local by default (its launcher entry, icons and man page included); PREFIX= to change.
install: release-tree
	cmake --build $(RELEASE_DIR) --target installable
	cmake --install $(RELEASE_DIR) --prefix $(PREFIX)

uninstall:
	@test -f $(RELEASE_DIR)/install_manifest.txt || { echo "Nothing installed from here."; exit 1; }
	xargs --delimiter='\n' --no-run-if-empty rm -fv < $(RELEASE_DIR)/install_manifest.txt

deb: release-tree
	cmake --build $(RELEASE_DIR) --target installable
	cd $(RELEASE_DIR) && cpack -G DEB
	@ls $(RELEASE_DIR)/brimlark_*.deb

# The package installed with apt into a fresh Debian 12 root and started there (root, the mirror).
deb-check: deb
	./scripts/check-deb-on-debian12.sh $(lastword $(wildcard $(RELEASE_DIR)/brimlark_*.deb))

# The README's and the metainfo's pictures, taken from the program on a test display as a user
# meets it (scripts/screenshots.py takes others too: SCREENSHOTS= for all of them).
SCREENSHOTS ?= popup tray-menu welcome actions editor service
SCREENSHOTS_DIR ?= docs/screenshots
screenshots: build
	python3 tests/support/testenv.py --x11 --keyring --accessibility -- \
	    /usr/bin/python3 scripts/screenshots.py --program $(BUILD_DIR)/brimlark \
	    --out $(SCREENSHOTS_DIR) $(SCREENSHOTS)

bootstrap:
	./scripts/bootstrap.sh

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
