# Fronts CMake. `make` builds both programs, `make test` runs the whole suite (plain, then with
# AddressSanitizer and UndefinedBehaviorSanitizer, then a few seconds of every fuzz target),
# `make fuzz` runs every fuzz target for FUZZ_SECONDS, `make bench` builds and runs the
# benchmarks, `make run` starts TALVORX2 in data/, `make screenshot` makes docs/serve.png,
# `make install PREFIX=...` installs the programs, databases and manual pages (default PREFIX
# /usr/local). Every target first installs the Debian packages that are missing.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-asan
FUZZ_DIR ?= build-fuzz
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60
# WERROR=ON makes every warning of the plain build an error (CI builds so).
WERROR ?= OFF
# Workers that fuzz each target at once (libFuzzer's -fork): half the processors, and one, no
# fork, on a machine of three or fewer.
FUZZ_WORKERS ?= $(shell n=$$(nproc 2>/dev/null || echo 2); echo $$(( n > 3 ? n / 2 : 1 )))
FUZZ_TARGETS = text_items_fuzz number_items_fuzz typed_number_fuzz typed_line_fuzz \
	key_decoder_fuzz own_database_fuzz session_fuzz isolate_line_fuzz check_fuzz \
	table_import_fuzz web_request_fuzz strain_table_fuzz prior_weights_fuzz

# Any sanitizer report (a leak included) aborts the program, and so fails its test: an abort
# cannot pass for one of the program's own exit statuses, as the sanitizers' exit status 1 would.
SANITIZER_ENV = \
	ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:abort_on_error=1

.PHONY: all build deps test test-plain test-sanitized test-fuzz build-sanitized build-fuzz \
	fuzz bench run run-talvorx install clean screenshot

all: build

deps:
	@./scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DTALVORX_WERROR=$(WERROR) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: test-plain test-sanitized test-fuzz

test-plain: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The programs and the tests built with the sanitizers; the tests start the sanitized programs.
build-sanitized: deps
	@cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1 -g" \
		-DTALVORX_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_DIR) -j $(JOBS)

test-sanitized: build-sanitized
	@cd $(SANITIZE_DIR) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

# -O2: the instrumented targets run about a tenth faster than at -O1 (fuzz/README.md).
build-fuzz: deps
	@cmake -S . -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
		-DCMAKE_CXX_FLAGS="-O2" -DTALVORX_TESTS=OFF -DTALVORX_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target talvorx_fuzzers

# Each fuzz target for a few seconds over its seed corpus.
test-fuzz: build-fuzz
	@cd $(FUZZ_DIR)/fuzz && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS with FUZZ_WORKERS workers; what it finds is kept in
# $(FUZZ_DIR)/fuzz/corpus, a crash stops the run and is kept in $(FUZZ_DIR)/fuzz/artifacts.
fuzz: build-fuzz
	@for target in $(FUZZ_TARGETS); do \
		echo "fuzz: $$target for $(FUZZ_SECONDS) s, $(FUZZ_WORKERS) worker(s)"; \
		$(SANITIZER_ENV) $(FUZZ_DIR)/fuzz/$$target $(if $(filter-out 1,$(FUZZ_WORKERS)),-fork=$(FUZZ_WORKERS)) \
			-max_total_time=$(FUZZ_SECONDS) -timeout=10 \
			-rss_limit_mb=2048 -artifact_prefix=$(FUZZ_DIR)/fuzz/artifacts/$$target- \
			$(FUZZ_DIR)/fuzz/corpus/$$target fuzz/corpus/$$target || exit 1; \
	done

bench: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DTALVORX_BENCH=ON >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target talvorx_bench
	@$(BUILD_DIR)/bench/talvorx_bench

run: build
	@cd data && ../$(BUILD_DIR)/talvorx2

run-talvorx: build
	@cd data && ../$(BUILD_DIR)/talvorx

# docs/serve.png, the page of `serve` with a typical E. coli identified, through the browser
# driver of the page's tests. Made by hand and kept in the repository; CI never writes it.
screenshot: build
	@mkdir -p docs
	@/usr/bin/python3 tests/web/page_test.py --program $(BUILD_DIR)/talvorx2 --data data \
		--screenshot docs/serve.png

# The prefix is also compiled in: the programs look for the databases in PREFIX/share/talvorx.
install: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR)
