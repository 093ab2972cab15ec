# The two commands a newcomer types: `make run` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: run test test-tsan fuzz deps build-release build-debug bench format format-check web

deps:
	@bash scripts/install-deps.sh

build-release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

build-debug: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)

run: build-release
	@bash scripts/run-game.sh $(ARGS)

# Both presets build with warnings as errors and the sources must be clang-formatted; the browser
# build is made; then every test (the browser one in headless Chromium too), the score server's
# tests under ThreadSanitizer, and each fuzz target for a few seconds when clang is installed.
test: format-check build-debug build-release web
	ctest --preset debug -j $(JOBS)
	$(MAKE) test-tsan
	@if command -v clang++ >/dev/null; then $(MAKE) fuzz FUZZ_SECONDS=5; \
	else echo "clang++ is not installed: fuzz targets skipped"; fi

# The score server and its tests only (no game), built and run under ThreadSanitizer.
test-tsan: deps
	cmake --preset tsan >/dev/null
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)

# Each libFuzzer target for FUZZ_SECONDS (findings land in build/fuzz/fuzz/work/NAME/findings).
FUZZ_SECONDS ?= 60
fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	PP_FUZZ_SECONDS=$(FUZZ_SECONDS) ctest --preset fuzz -j $(JOBS)

# The game for the browser (build/web/play), packing the release build's generated art.
web: build-release
	JOBS=$(JOBS) bash scripts/build-web.sh

bench: build-release
	@bash scripts/run-bench.sh

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check: deps
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
