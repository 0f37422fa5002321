# The two commands of the README. Both install what is missing first (scripts/bootstrap.sh).
BUILD_DIR ?= build
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIMLARK_WERROR=ON

.PHONY: run test build bootstrap bench format

run: build
	./$(BUILD_DIR)/brimlark

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure --no-tests=error --parallel 4

# Every benchmark, into one table at $(BUILD_DIR)/bench/results.md. BENCH_FLAGS="--no-peers
# --idle-seconds 5" or "--no-desktop" make it shorter.
bench: build
	python3 bench/run_benchmarks.py --build $(BUILD_DIR) $(BENCH_FLAGS)

build: bootstrap
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR)

bootstrap:
	./scripts/bootstrap.sh

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
