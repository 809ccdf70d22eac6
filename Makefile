# make: build into build/. make run: set up, build, open the window. make test: set up, build,
# run every test (also under AddressSanitizer/UBSan, and the fuzzers when clang is there).
BUILD := build
JOBS := $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test setup clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

setup:
	bash scripts/setup.sh

run: setup build
	./$(BUILD)/varn

test: setup build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300
	bash scripts/sanitized_tests.sh $(JOBS)

clean:
	rm -rf $(BUILD) build-asan build-fuzz
