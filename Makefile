# The two commands of the README. Both install what is missing first (scripts/bootstrap.sh).
BUILD_DIR ?= build
FUZZ_DIR ?= build-fuzz
SANITIZE_DIR ?= build-sanitize
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIMLARK_WERROR=ON
CTEST_FLAGS = --output-on-failure --no-tests=error

.PHONY: run test build fuzz sanitize bootstrap bench format

run: build
	./$(BUILD_DIR)/brimlark

# Everything, the short fuzz runs included.
test: build fuzz
	ctest --test-dir $(BUILD_DIR) $(CTEST_FLAGS) --parallel 6

bench: build
	./$(BUILD_DIR)/bench/markdown_streaming_bench
	./$(BUILD_DIR)/bench/text_recognition_bench
	./$(BUILD_DIR)/bench/markdown_parser_bench
	./$(BUILD_DIR)/bench/markdown_freeze_bench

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

bootstrap:
	./scripts/bootstrap.sh

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
