# The two commands of the README. Both install what is missing first.
#   make run   builds the drill and starts it
#   make test  builds everything and runs every test
# CI=true (as CI sets it) turns compiler warnings into errors.

BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
ifeq ($(CI),true)
CMAKE_FLAGS += -DDRILL_WERROR=ON
endif

.PHONY: run test test-sanitize build deps bench format clean

deps:
	@./scripts/install-deps.sh build test

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@./scripts/run-drill.sh $(BUILD)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize:
	@$(MAKE) --no-print-directory test BUILD=$(BUILD)-sanitize \
		CMAKE_FLAGS="$(CMAKE_FLAGS) -DDRILL_SANITIZE=ON -DDRILL_BENCHMARKS=OFF"

bench: build
	@./scripts/run-benchmarks.sh $(BUILD)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD) $(BUILD)-sanitize
