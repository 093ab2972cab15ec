# The two commands a newcomer types: `make run` and `make test`.
JOBS ?= $(shell nproc)
# make install puts the programs under PREFIX (and DESTDIR, when set, before it).
PREFIX ?= /usr/local

.PHONY: run test test-tsan test-package fuzz deps deps-run build-release build-programs \
	build-debug bench format format-check tidy tidy-programs install package web

# What building and running need (make run), and that with the test tools (make test).
deps-run:
	@bash scripts/install-deps.sh run
deps:
	@bash scripts/install-deps.sh test

# DEPS=deps-run builds the programs alone, without the test tools.
DEPS ?= deps
build-release: $(DEPS)
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

# What the packages and the browser build take from the release build: the programs, the
# generated art and the packaged documents, without the release build of the tests.
RELEASE_PROGRAMS = pulp-parade pulp-scores pp_art pp_packaging_docs
build-programs: $(DEPS)
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target $(RELEASE_PROGRAMS)

build-debug: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)

# Says there is no display before anything is installed or built.
run:
	@bash scripts/run-game.sh --check-display
	@$(MAKE) --no-print-directory build-release DEPS=deps-run
	@bash scripts/run-game.sh $(ARGS)

install: build-release
	cmake --preset release -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	cmake --install build/release

# build/pulp-parade_VERSION_ARCH.deb and build/pulp-scores_VERSION_ARCH.deb from the release build.
package: build-programs
	cmake --preset release -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
	cmake --build --preset release -j $(JOBS) --target $(RELEASE_PROGRAMS)
	cd build/release && cpack -G DEB

# The sources must be clang-formatted; the debug preset builds everything, the release preset the
# programs, both with warnings as errors; clang-tidy passes on the programs' sources (src/ and
# server/: the tests' own sources, which cost 1.5x as much again, by `make tidy`); the browser
# build is made; then every test (the browser one in headless Chromium too), the packages, the
# score server's tests under ThreadSanitizer, and each fuzz target for a few seconds when clang
# is installed.
test: format-check build-debug tidy-programs build-programs web
	ctest --preset debug -j $(JOBS)
	$(MAKE) test-package
	$(MAKE) test-tsan
	@if command -v clang++ >/dev/null; then $(MAKE) fuzz FUZZ_SECONDS=5; \
	else echo "clang++ is not installed: fuzz targets skipped"; fi

# Both Debian packages checked, installed on this machine, run and purged (as root only).
test-package: package
	@bash tests/package/package_test.sh build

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
web: build-programs
	JOBS=$(JOBS) bash scripts/build-web.sh

bench: build-release
	@bash scripts/run-bench.sh

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

# The checks of .clang-tidy over every source of the debug build, several sources to a unit;
# tidy-programs over the programs' sources alone.
tidy: build-debug
	python3 scripts/run-tidy.py build/debug -j $(JOBS)
tidy-programs: build-debug
	python3 scripts/run-tidy.py build/debug -j $(JOBS) '^(src|server)/'

format-check: deps
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
