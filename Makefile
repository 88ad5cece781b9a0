# The two commands a new user needs: `make demo` and `make test`.

BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
DEMO := $(BUILD)/demo
PREFIX ?= /usr/local
# The builds below run make inside make; their "Entering directory" lines say
# nothing to a user.
MAKEFLAGS += --no-print-directory

.PHONY: all release demo test portable-test install package sanitize fuzz bench windows windows-test \
  clean

all: release

release:
	cmake -S . -B $(BUILD)/release -DCMAKE_BUILD_TYPE=Release -DVARDELK_TESTS=OFF
	cmake --build $(BUILD)/release -j $(JOBS) --target vardelk vardelk-diff

# Runs the tool on a copy of the examples in $(DEMO), with build/release in
# PATH: each command shown is the command run there.
demo:
	@echo "Building $(BUILD)/release/vardelk and vardelk-diff (log: $(BUILD)/release.log)"
	@mkdir -p $(BUILD)
	@$(MAKE) release >$(BUILD)/release.log 2>&1 || { cat $(BUILD)/release.log; exit 1; }
	@rm -rf $(DEMO) && mkdir -p $(DEMO)
	@cp examples/board-a.alt examples/board-b.alt examples/board.net examples/board.wrl \
	  examples/board-geda.net $(DEMO)/
	@cd $(DEMO) && PATH="$(CURDIR)/$(BUILD)/release:$$PATH" sh "$(CURDIR)/examples/demo.sh"

# The tests that skipped themselves in the last ctest run and their reasons,
# in one line, from ctest's log (gtest writes a skip's reason on the line
# after "FILE:LINE: Skipped"); nothing when none skipped.
SKIP_SUMMARY := awk '/: Skipped$$/ { \
    if ((getline why) <= 0 || why ~ /^\[  SKIPPED \]/) why = "(no reason given)"; \
    if (!(why in n)) kind[++kinds] = why; n[why]++; total++ } \
  END { if (!total) exit; \
    for (i = 2; i <= kinds; i++) for (j = i; j > 1 && kind[j] < kind[j - 1]; j--) { \
      t = kind[j]; kind[j] = kind[j - 1]; kind[j - 1] = t } \
    line = total " tests skipped themselves on this build:"; \
    for (k = 1; k <= kinds; k++) line = line (k > 1 ? ";" : "") " " n[kind[k]] " " kind[k]; \
    print line }'

# Ends with ctest's status, after the line of SKIP_SUMMARY (on Linux: the
# Windows-only cases and those that run only under AddressSanitizer).
CTEST_TEST := ctest --test-dir $(BUILD)/test --output-on-failure -j $(JOBS)
test:
	cmake -S . -B $(BUILD)/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD)/test -j $(JOBS)
	@rm -f $(BUILD)/test/Testing/Temporary/LastTest.log
	@echo '$(CTEST_TEST)'
	@$(CTEST_TEST); status=$$?; log=$(BUILD)/test/Testing/Temporary/LastTest.log; \
	  [ ! -f "$$log" ] || $(SKIP_SUMMARY) "$$log"; exit $$status

# The tests of a build without the host's 16-byte operations (SSE2 taken
# away), so that their portable forms, which a host without them builds,
# are run too; the same build leaves every fast path aside for the exact
# form of its rule (VARDELK_EXACT_FORMS, see support/ExactForms.h).
portable-test:
	cmake -S . -B $(BUILD)/portable -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  "-DCMAKE_CXX_FLAGS=-U__SSE2__ -DVARDELK_EXACT_FORMS=1"
	cmake --build $(BUILD)/portable -j $(JOBS)
	ctest --test-dir $(BUILD)/portable --output-on-failure -j $(JOBS)

# Installs under PREFIX (default /usr/local), staged under DESTDIR when given:
# bin/vardelk and bin/vardelk-diff, their manual pages in share/man/man1,
# share/doc/vardelk.
install:
	cmake -S . -B $(BUILD)/release -DCMAKE_BUILD_TYPE=Release -DVARDELK_TESTS=OFF \
	  -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(BUILD)/release -j $(JOBS) --target vardelk vardelk-diff
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD)/release

# The Debian package, $(BUILD)/package/vardelk_VERSION_ARCH.deb (CPack), built
# with the hardening Debian builds its packages with.
package:
	cmake -S . -B $(BUILD)/package -DCMAKE_BUILD_TYPE=Release -DVARDELK_TESTS=OFF \
	  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_CXX_FLAGS="-D_FORTIFY_SOURCE=2" \
	  -DCMAKE_EXE_LINKER_FLAGS="-Wl,-z,relro -Wl,-z,now"
	cmake --build $(BUILD)/package -j $(JOBS) --target vardelk vardelk-diff
	cd $(BUILD)/package && cpack -G DEB

# The unit and end-to-end tests under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	.ci/sanitize.sh

# Each libFuzzer target for FUZZ_SECONDS (clang).
FUZZ_SECONDS ?= 60
fuzz:
	fuzz/run.sh $(FUZZ_SECONDS)

# The benchmarks and the end-to-end timings of bench/README.md.
bench:
	bench/run.sh

# The Windows build, cross-compiled with mingw-w64: build/windows/vardelk.exe
# and vardelk-diff.exe (static: they run with nothing beside them) and
# vardelk-VERSION-win64.zip.
WINDOWS := $(BUILD)/windows
windows:
	cmake -S . -B $(WINDOWS) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DVARDELK_TESTS=OFF
	cmake --build $(WINDOWS) -j $(JOBS) --target vardelk vardelk-diff windows-zip

# The unit tests and the end-to-end tables against build/windows/vardelk.exe
# and vardelk-diff.exe, under wine.
windows-test: windows
	.ci/windows-test.sh

clean:
	rm -rf $(BUILD)
