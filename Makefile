# The two commands of the README. Both install what is missing first (scripts/bootstrap.sh).
BUILD_DIR ?= build
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIMLARK_WERROR=ON

.PHONY: run test build bootstrap bench format

run: build
	./$(BUILD_DIR)/brimlark

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure --no-tests=error --parallel 4

bench: build
	./$(BUILD_DIR)/bench/markdown_streaming_bench
	./$(BUILD_DIR)/bench/text_recognition_bench
	./$(BUILD_DIR)/bench/markdown_parser_bench
	./$(BUILD_DIR)/bench/markdown_freeze_bench

build: bootstrap
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR)

bootstrap:
	./scripts/bootstrap.sh

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
