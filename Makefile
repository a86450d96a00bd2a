# make run   : install what building and running need, build the two programs and the guide, start Korvane
# make test  : install everything the tests need, build everything, run every test
# make check-format: fail on a source clang-format would change (make format fixes it)
# make package: the Debian package (with the user guide)
# make fuzz  : run every fuzz target FUZZ_SECONDS seconds (clang; default 60)
BUILD ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = $(patsubst fuzz/fuzz_%.cpp,%,$(wildcard fuzz/fuzz_*.cpp))
JOBS ?= $(shell nproc)
# The tests wait on timers, sockets and child processes most of their time: twice as many
# at once as there are processors keeps the processors busy.
TEST_JOBS ?= $(shell echo $$(( $$(nproc) * 2 )))

.PHONY: all deps deps-run configure configure-tests build programs run test build-asan test-asan bench \
	clean format check-format fuzz package

all: build

# What building and running the two programs need; `deps` adds the tests' and the
# package's tools (googletest, clang, lintian, ...).
deps-run:
	@tools/install-deps --run

deps:
	@tools/install-deps

# Warnings are errors in the trees the tests build; a plain cmake configure keeps them
# warnings, so a newer compiler's new warning does not stop someone's build.
CONFIGURE = cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_WERROR=ON

# A new tree is configured without the tests: a newcomer's first `make run` needs neither
# googletest nor their build. The tests' targets switch them on in the same tree, which
# keeps every object built so far.
$(BUILD)/build.ninja: | deps-run
	$(CONFIGURE) -DKORVANE_BUILD_TESTS=OFF

configure: $(BUILD)/build.ninja

configure-tests: deps
	@[ -f $(BUILD)/build.ninja ] && grep -qs '^KORVANE_BUILD_TESTS:BOOL=ON$$' $(BUILD)/CMakeCache.txt \
		|| $(CONFIGURE) -DKORVANE_BUILD_TESTS=ON

# Everything, the tests included.
build: configure-tests
	cmake --build $(BUILD) -j $(JOBS)

# The two programs and the guide behind F1 alone: a newcomer's first `make run` does not
# wait for the tests. (The guide's pictures and qhelpgenerator add about 1 s to a build;
# compiling and linking its picture tool some 15 s and 5-10 s of CPU, beside the program.)
programs: deps-run configure
	cmake --build $(BUILD) -j $(JOBS) --target korvane korvane-cli korvane-hilfe

# The Debian package of the two programs, in $(BUILD) (korvane_VERSION.BUILD_ARCH.deb).
package: deps programs
	cd $(BUILD) && cpack -G DEB

run: programs
	$(BUILD)/src/app/korvane $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(TEST_JOBS) --timeout 600

# The sanitizer tree alone, without running its tests (CI builds it beside `make test`).
build-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVANE_SANITIZE=ON \
		-DKORVANE_WERROR=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)

test-asan: build-asan
	# Left out here, run by `make test`: the memory-limit tests (AddressSanitizer reserves
	# terabytes of address space and ends the process on a failed allocation instead of
	# throwing, so the out-of-memory path they check does not exist there); the kill rounds
	# of saves, downloads, the journal and the stations' host, which prove the file
	# system's part, not memory safety, and took nine tenths of this run's test time (the
	# journal's rounds also type too few entries at the sanitizers' speed); and the
	# package, which holds no code of this build.
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(TEST_JOBS) --timeout 1200 \
		-E '^(OutOfMemory\.|MasterFiles\.FilesTooBigForTheMemory|CrashSafeSave\.|CrashSafeDownload\.|Journal\.KillRounds|Station\.KillRounds|Package\.)'

# Every fuzz target for FUZZ_SECONDS seconds, with clang in its own tree. New inputs go
# to $(FUZZ_BUILD)/runs/<target>/corpus (the seeds in fuzz/corpus stay as they are);
# a crash input lands in $(FUZZ_BUILD)/runs/<target>/ and stops the run. Save it in
# fuzz/regressions/<target>/ once fixed: the tests replay it.
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKORVANE_BUILD_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	@set -e; for t in $(FUZZ_TARGETS); do \
		echo "== fuzz_$$t ($(FUZZ_SECONDS) s)"; \
		mkdir -p $(FUZZ_BUILD)/runs/$$t/corpus; \
		$(FUZZ_BUILD)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=25 \
			-print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/runs/$$t/ \
			$(FUZZ_BUILD)/runs/$$t/corpus fuzz/corpus/$$t; \
	done

bench: deps
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_BUILD_BENCH=ON -DKORVANE_BUILD_TESTS=OFF \
		-DKORVANE_ASSERTIONS=OFF
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@for b in $(BENCH_BUILD)/bench/bench_*; do [ -x "$$b" ] && echo "== $$b" && "$$b" || true; done

# tests/data is left out: its inputs are odd on purpose.
format:
	find src tests bench fuzz -path tests/data -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0 \
		| xargs -0 clang-format -i

check-format: deps
	tools/check-format

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD)
