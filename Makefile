# The two commands a new user needs: `make demo` and `make test`.

BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
VARDELK := $(CURDIR)/$(BUILD)/release/vardelk
EX := $(CURDIR)/examples
DEMO := $(BUILD)/demo

.PHONY: all release demo test sanitize fuzz bench windows windows-test clean

all: release

release:
	cmake -S . -B $(BUILD)/release -DCMAKE_BUILD_TYPE=Release -DVARDELK_TESTS=OFF
	cmake --build $(BUILD)/release -j $(JOBS) --target vardelk

# Runs the tool on the examples; file names are taken relative to the
# directory the tool is started in, here $(DEMO).
demo: release
	@mkdir -p $(DEMO)
	@echo '$$ vardelk -c board-a.alt board-b.alt'
	@cd $(DEMO) && $(VARDELK) -c ../../examples/board-a.alt ../../examples/board-b.alt; echo "[exit $$?]"
	@echo '$$ vardelk -tn board.net board-net.alt'
	@cd $(DEMO) && $(VARDELK) -tn ../../examples/board.net board-net.alt; echo "[exit $$?]"
	@echo '$$ vardelk -tw board.wrl board-wrl.alt'
	@cd $(DEMO) && $(VARDELK) -tw ../../examples/board.wrl board-wrl.alt; echo "[exit $$?]"
	@echo '$$ vardelk -c board-a.alt board-net.alt'
	@cd $(DEMO) && $(VARDELK) -c ../../examples/board-a.alt board-net.alt; echo "[exit $$?]"
	@echo '$$ vardelk -c board-wrl.alt board-b.alt'
	@cd $(DEMO) && $(VARDELK) -c board-wrl.alt ../../examples/board-b.alt; echo "[exit $$?]"

test:
	cmake -S . -B $(BUILD)/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD)/test -j $(JOBS)
	ctest --test-dir $(BUILD)/test --output-on-failure -j $(JOBS)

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
# (static: it runs with nothing beside it) and vardelk-VERSION-win64.zip.
WINDOWS := $(BUILD)/windows
windows:
	cmake -S . -B $(WINDOWS) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DVARDELK_TESTS=OFF
	cmake --build $(WINDOWS) -j $(JOBS) --target vardelk windows-zip

clean:
	rm -rf $(BUILD)
