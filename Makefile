# The two set-up commands: `make run` and `make test`. Each installs what is missing first.
JOBS ?= $(shell nproc)
BUILD ?= build
TEST_BUILD ?= build-asan
CLANG_BUILD ?= build-clang

.PHONY: run test deps configure configure-test build build-test build-clang bench clean

deps:
	@./scripts/deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

configure-test: deps
	@cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Asan >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

build-test: configure-test
	@cmake --build $(TEST_BUILD) -j$(JOBS)

# The test build made by clang instead of g++, so either compiler's sanitizers and fuzzing tools can be used.
build-clang:
	@./scripts/deps.sh clang
	@cmake -S . -B $(CLANG_BUILD) -DCMAKE_BUILD_TYPE=Asan -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build $(CLANG_BUILD) -j$(JOBS)

run: build
	@$(BUILD)/game/MorrikEngine

# Window tests need a display: use Xvfb with Mesa's software GL when there is none.
test: build-test
	@./scripts/run-tests.sh $(TEST_BUILD)

bench: build
	@./scripts/run-bench.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(CLANG_BUILD)
