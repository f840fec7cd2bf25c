# Set-up and everyday commands. `make run` and `make test` install what is missing first.
BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# Debian packages the build, the tests and the program need.
PACKAGES := cmake make g++ pkg-config qt6-base-dev libpugixml-dev libcli11-dev zlib1g-dev \
            libgtest-dev libxml2-utils fonts-dejavu-core
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps build run test bench clean

deps:
	@missing=$$(for p in $(PACKAGES); do \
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

run: build
	@if [ -x $(BUILD_DIR)/src/app/tallyvane ]; then \
	  $(BUILD_DIR)/src/app/tallyvane; \
	else \
	  $(BUILD_DIR)/src/tallyvane-cli convert tests/data/sample_access.log $(BUILD_DIR)/sample-visitors.xml && \
	  $(BUILD_DIR)/src/tallyvane-cli analyze $(BUILD_DIR)/sample-visitors.xml; \
	fi

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j$(JOBS)

bench: build
	bash bench/run.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
