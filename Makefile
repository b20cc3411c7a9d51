# The two commands of the README: `make run` and `make test`. Both install what is missing first.
BUILD_DIR ?= build
CMAKE_BUILD_TYPE ?= RelWithDebInfo
# The program `make run` starts, where the build makes it.
PROGRAM = $(BUILD_DIR)/app/orvelan

.PHONY: run test check package build configure deps sanitize-build fuzz bench screenshot \
	sheet-picture selection-picture schedule-picture format clean windows test-windows

# Which packages scripts/install-deps.sh installs, and whether the build has the tests (which need
# packages of their own): set per goal, and in effect for its prerequisites.
test check fuzz sheet-picture selection-picture schedule-picture: DEPS_FOR = --test
package: DEPS_FOR = --package
test check: TESTS = ON
TESTS ?= OFF

# Configures a build directory ($(1)) with CMake's further options ($(2)) when it has none, and
# again with the tests when they are asked for ($(3) = ON) and it was configured without them, so
# that one directory serves `make run` and `make test` in either order.
define configure_build
	@if [ ! -f $(1)/build.ninja ]; then \
		cmake -S . -B $(1) -G Ninja $(2) -DBUILD_TESTING=$(3); \
	elif [ "$(3)" = ON ] && ! grep -qx 'BUILD_TESTING:BOOL=ON' $(1)/CMakeCache.txt; then \
		cmake -S . -B $(1) -DBUILD_TESTING=ON; \
	fi
endef

# The checked build: clang with AddressSanitizer, UndefinedBehaviorSanitizer and the fuzz targets.
SANITIZE_DIR ?= build-sanitize
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0
FUZZ_SECONDS ?= 600

run: build
	@if [ -z "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}" ]; then \
		echo "No display to show the window on: run it in a desktop session, or try 'make screenshot'." >&2; \
		exit 1; \
	fi
	$(PROGRAM)

# Every test in the normal build, then every test again in the checked build, where the soak runs
# fewer clicks and the fuzz targets run from their seeds for a minute each. Static analysis reads
# the sources, so it runs once.
test: build sanitize-build
	scripts/check-run-path.sh $(PROGRAM)
	ctest --test-dir $(BUILD_DIR) --output-on-failure
	$(SANITIZER_ENV) ctest --test-dir $(SANITIZE_DIR) --output-on-failure -E '^static_'

# The quick inner loop: the normal build and every test of it but the static analysis (the fuzzers
# and the checked build belong to `make test`, Wine to `make test-windows`).
check: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $$(nproc) -LE '^(static|fuzz|windows)$$'

sanitize-build: deps
	$(call configure_build,$(SANITIZE_DIR),-DCMAKE_CXX_COMPILER=clang++ \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVELAN_SANITIZE=ON -DORVELAN_SOAK_CLICKS=10000 \
		-DORVELAN_FUZZ_SECONDS=60,ON)
	cmake --build $(SANITIZE_DIR)

# The fuzz targets for longer (FUZZ_SECONDS each, 600 unless given), keeping what they find in the
# checked build's corpus directories.
fuzz: sanitize-build
	for target in fuzz_numbers:numbers fuzz_compute_handler:compute \
		fuzz_catalogue_reader:catalogue fuzz_schedule_reader:schedule \
		fuzz_sheet_text:sheet_text fuzz_schedule_document:schedule; do \
		name=$${target%%:*}; work=$(SANITIZE_DIR)/tests/fuzz/$$name-corpus; mkdir -p $$work; \
		$(SANITIZER_ENV) $(SANITIZE_DIR)/tests/fuzz/$$name -max_total_time=$(FUZZ_SECONDS) \
			-print_final_stats=1 -artifact_prefix=$$work/ $$work tests/fuzz/corpus/$${target#*:} \
			|| exit 1; \
	done

# The Debian package, orvelan_<version>_<arch>.deb, in the build directory.
package: build
	cd $(BUILD_DIR) && cpack -G DEB

build: configure
	cmake --build $(BUILD_DIR)

configure: deps
	$(call configure_build,$(BUILD_DIR),-DCMAKE_BUILD_TYPE=$(CMAKE_BUILD_TYPE),$(TESTS))

deps:
	@scripts/install-deps.sh $(DEPS_FOR)

# Benchmarks build in a directory of their own, optimised, and leave the main build as it is. With a
# display (DISPLAY set, e.g. under Xvfb) start-up and clicks are timed on X, else offscreen. The
# batch tool is measured against builds of two earlier commits, made from the repository's history:
# the results table against the one before the sheet's review, the PDF against the one before the
# book was drawn on threads.
CSV_REFERENCE ?= 78b3799
PDF_REFERENCE ?= 85b3dba
bench:
	@scripts/install-deps.sh --bench
	cmake -S . -B $(BUILD_DIR)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON
	cmake --build $(BUILD_DIR)-bench --target orvelan_startup_bench orvelan_click_bench \
		orvelan_calculation_bench orvelan_sheet_bench orvelan_layout_bench orvelan_selection_bench \
		orvelan_selection_dialog_bench orvelan_selection_tool_bench orvelan_book_bench \
		orvelan_preview_key_bench orvelan_schedule_window_bench orvelan_modes_bench \
		orvelan_modes_tool_bench
	$(BUILD_DIR)-bench/bench/orvelan_startup_bench
	$(BUILD_DIR)-bench/bench/orvelan_click_bench
	$(BUILD_DIR)-bench/bench/orvelan_calculation_bench
	$(BUILD_DIR)-bench/bench/orvelan_sheet_bench
	$(BUILD_DIR)-bench/bench/orvelan_layout_bench
	$(BUILD_DIR)-bench/bench/orvelan_modes_tool_bench
	$(BUILD_DIR)-bench/bench/orvelan_selection_bench
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)-bench/bench/orvelan_selection_dialog_bench
	$(BUILD_DIR)-bench/bench/orvelan_selection_tool_bench
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)-bench/bench/orvelan_preview_key_bench
	csv=$$(bench/build-reference.sh $(CSV_REFERENCE) $(BUILD_DIR)-bench-reference) && \
	pdf=$$(bench/build-reference.sh $(PDF_REFERENCE) $(BUILD_DIR)-bench-reference) && \
	$(BUILD_DIR)-bench/bench/orvelan_book_bench $${csv:--} $${pdf:--}
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)-bench/bench/orvelan_schedule_window_bench
	$(BUILD_DIR)-bench/bench/orvelan_modes_bench

# The README's picture, rendered from the real window without a display.
screenshot: build
	$(BUILD_DIR)/orvelan_screenshot docs/screenshot.png

# The README's picture of the sheet: page 1 of the example sheet's PDF, rendered by poppler.
sheet-picture: build
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/orvelan_sheet_example $(BUILD_DIR)/sheet-example.pdf
	pdftoppm -png -r 110 -singlefile $(BUILD_DIR)/sheet-example.pdf docs/sheet-page1
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/orvelan_sheet_example $(BUILD_DIR)/sheet-supports.pdf \
		--supports
	last=$$(pdfinfo $(BUILD_DIR)/sheet-supports.pdf | awk '/^Pages:/ { print $$2 }') && \
	pdftoppm -png -r 110 -f $$last -l $$last -x 60 -y 60 -W 800 -H 520 -singlefile \
		$(BUILD_DIR)/sheet-supports.pdf docs/sheet-supports
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/orvelan_sheet_example $(BUILD_DIR)/sheet-modes.pdf \
		--modes
	last=$$(pdfinfo $(BUILD_DIR)/sheet-modes.pdf | awk '/^Pages:/ { print $$2 }') && \
	pdftoppm -png -r 110 -f $$last -l $$last -x 60 -y 60 -W 800 -H 520 -singlefile \
		$(BUILD_DIR)/sheet-modes.pdf docs/sheet-modes

# The README's picture of the selection dialog, rendered from the real dialog without a display.
selection-picture: build
	$(BUILD_DIR)/orvelan_selection_screenshot docs/selection.png

# The README's picture of the schedule window on the example schedule, rendered from the real
# window without a display.
schedule-picture: build
	$(BUILD_DIR)/orvelan_schedule_screenshot docs/schedule-example.csv docs/schedule-window.png

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

# Windows, cross-built: Qt for Windows once into a cache outside the tree
# (scripts/build-qt-windows.sh), then the programs, a check that they import nothing but Windows'
# own DLLs, and the two packages, the portable zip and the installer, in build-windows/. Eigen is
# Debian's own, header-only and the same for every target, given by its Eigen3_DIR since the
# toolchain file searches only Windows' root.
WINDOWS_DIR ?= build-windows
# Debian's wine64 package puts its programs under /usr/lib/wine only.
WINE_ENV = WINEPREFIX=$(CURDIR)/$(WINDOWS_DIR)/wine-prefix WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
WINE64 = /usr/lib/wine/wine64
WINESERVER = /usr/lib/wine/wineserver

windows:
	@scripts/install-deps.sh --windows
	qt=$$(scripts/build-qt-windows.sh) && \
	cmake -S . -B $(WINDOWS_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake \
		-DCMAKE_PREFIX_PATH=$$qt -DCMAKE_FIND_ROOT_PATH=$$qt \
		-DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
		-DEigen3_DIR=/usr/share/eigen3/cmake \
		-DCMAKE_CROSSCOMPILING_EMULATOR=$(CURDIR)/tests/windows/wine-run.sh -DBUILD_TESTING=ON
	cmake --build $(WINDOWS_DIR)
	rm -rf $(WINDOWS_DIR)/installed
	cmake --install $(WINDOWS_DIR) --prefix $(WINDOWS_DIR)/installed --strip
	packaging/windows/check_imports.sh $(WINDOWS_DIR)/installed
	cd $(WINDOWS_DIR) && cpack

# The tests that are not Linux-only, cross-built, under Wine in a prefix of their own, and the
# packages as a user gets them (see tests/CMakeLists.txt).
test-windows: windows
	$(WINE_ENV) $(WINE64) wineboot --init && $(WINE_ENV) $(WINESERVER) --wait
	$(WINE_ENV) ctest --test-dir $(WINDOWS_DIR) --output-on-failure; \
		status=$$?; $(WINE_ENV) $(WINESERVER) --kill; exit $$status

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(BUILD_DIR)-bench $(BUILD_DIR)-bench-reference $(WINDOWS_DIR)
