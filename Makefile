# The two commands of the README: `make run` and `make test`. Both install what is missing first.
BUILD_DIR ?= build
CMAKE_BUILD_TYPE ?= RelWithDebInfo

.PHONY: run test package build configure deps bench screenshot format clean

# Which packages scripts/install-deps.sh installs: set per goal, and in effect for its prerequisites.
test package: DEPS_FOR = --test

run: build
	@if [ -z "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}" ]; then \
		echo "No display to show the window on: run it in a desktop session, or try 'make screenshot'." >&2; \
		exit 1; \
	fi
	$(BUILD_DIR)/orvelan

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure

# The Debian package, orvelan_<version>_<arch>.deb, in the build directory.
package: build
	cd $(BUILD_DIR) && cpack -G DEB

build: configure
	cmake --build $(BUILD_DIR)

configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then \
		cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(CMAKE_BUILD_TYPE); \
	fi

deps:
	@scripts/install-deps.sh $(DEPS_FOR)

# Benchmarks build in a directory of their own, optimised, and leave the main build as it is. With a
# display (DISPLAY set, e.g. under Xvfb) start-up and clicks are timed on X, else offscreen.
bench:
	@scripts/install-deps.sh --bench
	cmake -S . -B $(BUILD_DIR)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR)-bench --target orvelan_startup_bench orvelan_click_bench \
		orvelan_calculation_bench
	$(BUILD_DIR)-bench/bench/orvelan_startup_bench
	$(BUILD_DIR)-bench/bench/orvelan_click_bench
	$(BUILD_DIR)-bench/bench/orvelan_calculation_bench

# The README's picture, rendered from the real window without a display.
screenshot: build
	$(BUILD_DIR)/orvelan_screenshot docs/screenshot.png

format:
	clang-format -i app/*.cpp app/*.h calc/*.cpp calc/*.h runtime/*.cpp runtime/*.h \
		tests/*.cpp tests/*.h bench/*.cpp scripts/*.cpp

clean:
	rm -rf $(BUILD_DIR)
