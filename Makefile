# Fronts CMake. `make` builds both programs, `make test` runs the whole suite, `make bench` builds
# and runs the scoring benchmark, `make run` starts TALVORX2 in data/, `make install PREFIX=...`
# installs the programs, databases and manual pages (default PREFIX /usr/local). Every target
# first installs the Debian packages that are missing.
BUILD_DIR ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build deps test bench run run-talvorx install clean

all: build

deps:
	@./scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DTALVORX_BENCH=ON >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target talvorx_bench
	@$(BUILD_DIR)/bench/talvorx_bench

run: build
	@cd data && ../$(BUILD_DIR)/talvorx2

run-talvorx: build
	@cd data && ../$(BUILD_DIR)/talvorx

# The prefix is also compiled in: the programs look for the databases in PREFIX/share/talvorx.
install: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD_DIR)
