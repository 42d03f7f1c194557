# What a newcomer needs: `make` and `make install` build and install the
# program as any source package does; `make run` and `make test` also install
# the Debian packages they need; `make check` for the quick round of
# day-to-day work.
BUILD      ?= build
PROGRAM_BUILD ?= build-program
RUN_BUILD  ?= build-run
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
DEB_BUILD  ?= build-deb
CLEAN_ROOM ?= build-clean-room
FUZZ_SECONDS ?= 600
BENCH_BUILD ?= build-bench
BENCH_ARGS ?=
JOBS       ?= $(shell nproc)
PREFIX     ?= /usr/local
DESTDIR    ?=

.PHONY: all program install uninstall deps test-deps build build-asan build-fuzz run check test fuzz fuzz-smoke \
  clean bench bench-deps docs-deps screenshots deb deb-deps deb-clean-room run-clean-room

all: program

# The program, its helpers, the packet and the manuals, built in
# $(PROGRAM_BUILD) for PREFIX: no package is installed (make deps installs
# what building needs), warnings are shown without stopping the build, and no
# test is built. The build is configured again only when PREFIX changes.
program:
	@command -v cmake >/dev/null && command -v ninja >/dev/null || \
	  { echo "make: building needs cmake and ninja: make deps installs what it needs" >&2; exit 1; }
	@grep -qxF 'CMAKE_INSTALL_PREFIX:PATH=$(PREFIX)' $(PROGRAM_BUILD)/CMakeCache.txt 2>/dev/null || \
	  cmake -S . -B $(PROGRAM_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTANVERON_TESTS=OFF \
	    -DCMAKE_INSTALL_PREFIX="$(PREFIX)"
	cmake --build $(PROGRAM_BUILD) -j $(JOBS)

# Installed as cmake --install installs it: tanveron in PREFIX/bin, its helpers
# in PREFIX/libexec/tanveron, the packet in PREFIX/share/tanveron/packet, the
# manual in PREFIX/share/man/man1, all under DESTDIR when set (a staged install).
install: program
	DESTDIR="$(DESTDIR)" cmake --install $(PROGRAM_BUILD)

# Removes what the last make install put in place (the build's list of it),
# under the same DESTDIR.
uninstall:
	DESTDIR="$(DESTDIR)" scripts/uninstall.sh $(PROGRAM_BUILD)/install_manifest.txt

# What building and running need; the tests add their toolchain
# (scripts/install-deps.sh says which is which).
deps:
	@scripts/install-deps.sh run

test-deps:
	@scripts/install-deps.sh test

# The builds the tests run on treat warnings as errors.
# They require the test libraries (TANVERON_TESTS=ON).
build: test-deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTANVERON_TESTS=ON -DTANVERON_WERROR=ON
	cmake --build $(BUILD) -j $(JOBS)

build-asan: test-deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTANVERON_SANITIZE=ON -DTANVERON_TESTS=ON \
	  -DTANVERON_WERROR=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# Installed into $(RUN_BUILD)/root as a package installs it: the program finds
# its pkzip and its reader in libexec/tanveron and the packet in share/tanveron
# from its own place, as an installed one does.
run: deps
	cmake -S . -B $(RUN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTANVERON_TESTS=OFF \
	  -DCMAKE_INSTALL_PREFIX="$(CURDIR)/$(RUN_BUILD)/root"
	cmake --build $(RUN_BUILD) -j $(JOBS)
	cmake --install $(RUN_BUILD) >/dev/null
	@mkdir -p run
	@cp -n examples/packet/*.TVR run/ 2>/dev/null || true
	@cd run && "$(CURDIR)/$(RUN_BUILD)/root/bin/tanveron"

build-fuzz: test-deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTANVERON_FUZZ=ON -DTANVERON_TESTS=OFF -DTANVERON_WERROR=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# The quick round: one build, the unit and screen tests (no terminal, no
# sanitizers, no fuzzing).
check: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -E '^e2e\.'

test: build build-asan build-fuzz
	scripts/check-names.sh $(BUILD)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)
	scripts/run-fuzz.sh $(FUZZ_BUILD) 20

# Fuzzing for as long as asked: make fuzz FUZZ_SECONDS=3600
fuzz: build-fuzz
	scripts/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Benchmarks (not part of `make test`): the micro-benchmarks of the hot services,
# then the whole program side by side with dialog, whiptail, less and cat, then
# the reader on archives made to flood or hang it.
# -O2: GCC 12's -O3 reports a false -Wrestrict in std::string code.
bench-deps: deps
	@scripts/install-deps.sh bench

bench: bench-deps
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
	  -DTANVERON_BENCH=ON -DTANVERON_TESTS=OFF
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	$(BENCH_BUILD)/bench/services_bench
	python3 bench/harness.py --bin $(BENCH_BUILD)/shell/tanveron $(BENCH_ARGS)
	python3 bench/reader_bounds.py --bin $(BENCH_BUILD)/shell/tanveron
	python3 bench/coordinator_inbox.py --bin $(BENCH_BUILD)/shell/tanveron

clean:
	rm -rf $(BUILD) $(PROGRAM_BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(DEB_BUILD) $(RUN_BUILD) $(CLEAN_ROOM)

# The extras for the screenshots and the man pages.
docs-deps:
	@scripts/install-deps.sh docs

# The README's pictures, taken from the program running in tmux.
screenshots: build docs-deps
	/usr/bin/python3 scripts/screenshots.py --build $(BUILD) --out docs

# The tools that build and check the Debian package, and its Build-Depends.
deb-deps:
	@scripts/install-deps.sh deb

# The Debian package, source and binary, built by dpkg-buildpackage from
# debian/ in a copy of the source in $(DEB_BUILD)/src (its results land in
# $(DEB_BUILD)/), then checked by lintian (no error, no warning), by mandoc's
# checker of the manual pages and by scripts/test-deb.sh.
deb: deb-deps
	rm -rf $(DEB_BUILD)
	scripts/copy-source.sh $(DEB_BUILD)/src
	cd $(DEB_BUILD)/src && DEB_BUILD_OPTIONS="parallel=$(JOBS) $(DEB_BUILD_OPTIONS)" dpkg-buildpackage -us -uc
	lintian --pedantic --display-info --fail-on error,warning $(DEB_BUILD)/tanveron_*.changes
	mandoc -Tlint docs/tanveron.1 docs/pkzip.1
	scripts/test-deb.sh $(DEB_BUILD)

# The package built in a fresh buildd chroot that holds only its Build-Depends,
# checked by lintian --pedantic, and its autopkgtest run in another fresh
# chroot (needs root and Debian's archive; not part of make test).
deb-clean-room: deb-deps
	JOBS=$(JOBS) scripts/clean-room.sh deb $(CLEAN_ROOM)

# make run on a fresh minimal system: it installs none of the test toolchain.
run-clean-room: deb-deps
	JOBS=$(JOBS) scripts/clean-room.sh run $(CLEAN_ROOM)/run
