# Set-up and everyday commands. `make run` and `make test` install what is missing first.
BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# Debian packages the build, the tests and the program need (chromium opens the HTML report in
# the browser test); the last line builds the Debian package (dpkg-shlibdeps, and file, with
# which CPack finds the programs) and checks it.
# Qt Charts' CMake files ask for Qt's OpenGL module, which qt6-base-dev only recommends.
PACKAGES := cmake make g++ pkg-config qt6-base-dev qt6-charts-dev libqt6opengl6-dev \
            uap-core libyaml-cpp-dev libpcre2-dev libre2-dev \
            libpugixml-dev libcli11-dev zlib1g-dev \
            liblzma-dev libbz2-dev libzstd-dev libmaxminddb-dev libgtest-dev libxml2-utils fonts-dejavu-core \
            xz-utils bzip2 zstd acl strace tzdata chromium \
            dpkg-dev file lintian desktop-file-utils appstream man-db bash-completion
# What the fuzzers add: clang with its libFuzzer and sanitizer runtimes.
FUZZ_PACKAGES := clang-14 libclang-rt-14-dev
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

FUZZ_SECONDS ?= 60
FUZZ_TARGETS := fuzz_parse_line fuzz_convert_roundtrip fuzz_analyze
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    TSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/tsan.supp:halt_on_error=1:second_deadlock_stack=1

.PHONY: deps fuzz-deps install-packages build run test test-asan test-tsan fuzz bench package clean

deps:
	@$(MAKE) --no-print-directory install-packages LIST="$(PACKAGES)"

fuzz-deps: deps
	@$(MAKE) --no-print-directory install-packages LIST="$(FUZZ_PACKAGES)"

install-packages:
	@missing=$$(for p in $(LIST); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
	cmake --build $(BUILD_DIR) -j$(JOBS)

# Without a display (over ssh, on a server) the window cannot open, so the command-line program
# shows what the window would: the sample log converted and analysed.
run: build
	@if [ -x $(BUILD_DIR)/src/app/tallyvane ] && \
	    [ -n "$$DISPLAY$$WAYLAND_DISPLAY$$QT_QPA_PLATFORM" ]; then \
	  $(BUILD_DIR)/src/app/tallyvane; \
	else \
	  if [ -x $(BUILD_DIR)/src/app/tallyvane ]; then \
	    echo "No display was found, so the window cannot open; running tallyvane-cli on samples/access.log instead."; \
	  fi; \
	  $(BUILD_DIR)/src/tallyvane-cli convert samples/access.log $(BUILD_DIR)/sample-visitors.xml && \
	  $(BUILD_DIR)/src/tallyvane-cli analyze $(BUILD_DIR)/sample-visitors.xml; \
	fi

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j$(JOBS)

# Every test again with AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTALLYVANE_SANITIZE=address,undefined
	cmake --build build-asan -j$(JOBS)
	cd build-asan && $(SANITIZER_ENV) ctest --output-on-failure -j$(JOBS)

# The conversion worker and the dialog with ThreadSanitizer.
test-tsan: deps
	cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DTALLYVANE_SANITIZE=thread
	cmake --build build-tsan -j$(JOBS)
	cd build-tsan && $(SANITIZER_ENV) ctest --output-on-failure -j$(JOBS) -L threads --no-tests=error

# Each fuzz target for FUZZ_SECONDS under ASan and UBSan; new inputs stay in build-fuzz/.
fuzz: fuzz-deps
	CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DTALLYVANE_FUZZ=ON -DTALLYVANE_BUILD_GUI=OFF -DTALLYVANE_BUILD_TESTS=OFF \
	    -DTALLYVANE_SANITIZE=address,undefined
	cmake --build build-fuzz -j$(JOBS)
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p build-fuzz/corpus/$$t build-fuzz/findings && \
	  echo "== $$t for $(FUZZ_SECONDS) s" && \
	  $(SANITIZER_ENV) build-fuzz/tests/fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	      -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix=build-fuzz/findings/$$t- \
	      build-fuzz/corpus/$$t tests/fuzz/corpus/$$t 2>build-fuzz/$$t.log || \
	    { tail -n 60 build-fuzz/$$t.log; echo "$$t found a fault: build-fuzz/findings/"; exit 1; }; \
	  grep -E '^stat::number_of_executed_units' build-fuzz/$$t.log; \
	done

bench: build
	cmake --build $(BUILD_DIR) -j$(JOBS) --target tallyvane-bench
	bash bench/run.sh $(BUILD_DIR)

# The Debian package, $(BUILD_DIR)/tallyvane_<version>_<architecture>.deb.
package: build
	cd $(BUILD_DIR) && cpack
	@ls $(BUILD_DIR)/tallyvane_*.deb

clean:
	rm -rf $(BUILD_DIR) build-asan build-tsan build-fuzz
