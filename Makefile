# The two set-up commands: `make run` and `make test`. Each installs what is missing first.
JOBS ?= $(shell nproc)
BUILD ?= build
TEST_BUILD ?= build-asan

.PHONY: run test deps configure configure-test build build-test bench clean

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

run: build
	@$(BUILD)/game/MorrikEngine

# Window tests need a display: use Xvfb with Mesa's software GL when there is none.
test: build-test
	@./scripts/run-tests.sh $(TEST_BUILD)

bench: build
	@./scripts/run-bench.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(TEST_BUILD)
