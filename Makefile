# The two commands of the project: `make test` and `make run` (and `make bench`).
JOBS ?= $(shell nproc)
TEST_DIR ?= build/test
RUN_DIR := build/run
GEN := -G Ninja

.PHONY: deps test run install bench release render fuzz clean

deps:
	./scripts/install-deps.sh

# The tests and the fuzz targets share one clang build with AddressSanitizer,
# UndefinedBehaviorSanitizer and libFuzzer's coverage; g++ builds the release
# (`make run`, `make bench`), so both compilers keep building the code. A test
# build configured otherwise (another compiler, older flags) is configured
# afresh. Its debug information is line tables alone: all the sanitizers'
# reports and a debugger's backtrace need (functions, files, lines, inlined
# frames); full information (types, variables) was most of the size of the
# objects and of each test program (about 100 MB apiece), which every link
# wrote and read.
#
# It is a unity build: each target's sources are compiled sixteen to a
# translation unit, so the standard, Qt and test framework headers are
# parsed, and their templates instantiated and optimised, once a batch
# rather than once a source (a library's sources took a third to a quarter
# of their separate time). A file-scope name is therefore unique within its
# target, and a missing include may show only in the release build.
TEST_CC ?= clang-14
TEST_CXX ?= clang++-14
TEST_CONFIG := $(GEN) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=$(TEST_CC) -DCMAKE_CXX_COMPILER=$(TEST_CXX) \
  -DCMAKE_C_FLAGS_DEBUG="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" \
  -DLXR_SANITIZE=ON -DLXR_FUZZ=ON -DLXR_TESTS=ON -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16

# The release build is configured too: the layering test reads its compile
# commands, which configuring writes (ninja regenerates them when a
# CMakeLists.txt changed).
.PHONY: test-config
test-config: deps $(RUN_DIR)/build.ninja
	@ninja -C $(RUN_DIR) build.ninja > /dev/null
	@if [ "$$(cat $(TEST_DIR)/lxr-config 2>/dev/null)" != '$(TEST_CONFIG)' ]; then \
	  rm -rf $(TEST_DIR)/CMakeCache.txt $(TEST_DIR)/CMakeFiles && \
	  cmake -S . -B $(TEST_DIR) $(TEST_CONFIG) && echo '$(TEST_CONFIG)' > $(TEST_DIR)/lxr-config; fi

# RELEASE_DEBUG_INFO is the release build's debug information flag: CI
# sets it empty, as debug information changes nothing of what compiles or
# links and was a fifth of the build's processor time from an empty cache.
RELEASE_DEBUG_INFO ?= -g
$(RUN_DIR)/build.ninja: | deps
	cmake -S . -B $(RUN_DIR) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 $(RELEASE_DEBUG_INFO) -DNDEBUG" \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 $(RELEASE_DEBUG_INFO) -DNDEBUG" \
	  -DLXR_TESTS=OFF -DLXR_BENCH=ON

test: test-config
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

# `make run` opens a copy of the sample course under build/, made again
# when the sample changes, so the course in examples/ is never edited;
# ARGS replaces it (ARGS=" " starts without a course).
SAMPLE_DIR := examples/safe-lifting
SAMPLE_COPY := build/sample/SafeLifting.lxt

$(SAMPLE_COPY): $(SAMPLE_DIR)/SafeLifting.lxt $(SAMPLE_DIR)/SafeLifting.lxg
	mkdir -p $(dir $@)
	cp $^ $(dir $@)

# The release targets each command builds; `make release` builds them all
# (CI does, so that none of these commands meets a build that fails).
RUN_TARGETS := lxr tovres stock
INSTALL_TARGETS := $(RUN_TARGETS) lxr_generate
BENCH_TARGETS := lxr_bench

run: deps $(RUN_DIR)/build.ninja $(SAMPLE_COPY)
	cmake --build $(RUN_DIR) -j $(JOBS) --target $(RUN_TARGETS)
	$(RUN_DIR)/bin/lxr $(if $(ARGS),$(ARGS),$(abspath $(SAMPLE_COPY)))

# Installs the program under PREFIX (staged under DESTDIR when given): the
# program folder PREFIX/lib/norvale-lxr, PREFIX/bin/lxr and
# PREFIX/bin/lxr_generate, the desktop entry, the course MIME type and the
# icon; without DESTDIR the desktop's databases are updated.
PREFIX ?= /usr/local
install: deps $(RUN_DIR)/build.ninja
	cmake --build $(RUN_DIR) -j $(JOBS) --target $(INSTALL_TARGETS)
	DESTDIR="$(DESTDIR)" cmake --install $(RUN_DIR) --prefix "$(PREFIX)"

# Runs every benchmark; fails when one fails or misses one of its goals.
bench: deps $(RUN_DIR)/build.ninja
	cmake --build $(RUN_DIR) -j $(JOBS) --target $(BENCH_TARGETS)
	@failed=0; for b in $(RUN_DIR)/bin/lxr_bench_*; do echo "== $$b"; "$$b" || failed=1; done; exit $$failed

release: deps $(RUN_DIR)/build.ninja
	cmake --build $(RUN_DIR) -j $(JOBS) --target $(sort $(INSTALL_TARGETS) $(BENCH_TARGETS))

# Fuzzes the readers of a course (project file, file list, master course;
# clang, libFuzzer) for FUZZ_SECONDS seconds.
# The RTF reader and writer are fuzzed for FUZZ_RTF_SECONDS.
# The Windows metafile player is fuzzed for FUZZ_WMF_SECONDS.
# The paste of course elements from the clipboard is fuzzed for FUZZ_CLIPBOARD_SECONDS.
# The HTML side of the rich-text conversions is fuzzed for FUZZ_HTML_SECONDS.
# The splitter of rich text pasted into the outline is fuzzed for FUZZ_RTF_SPLIT_SECONDS.
# The picture readers and size probes are fuzzed for FUZZ_PICTURES_SECONDS.
# The small files an author brings in (learner list, web page, style sheet
# and parts, graphics set list, LMS profile, lexicon, word list, certificate
# page) are fuzzed for FUZZ_COURSE_FILES_SECONDS.
# The load with records read ahead on other threads is fuzzed for FUZZ_PARALLEL_SECONDS.
# The reader of the folder listings an FTP server sends is fuzzed for FUZZ_FTP_LISTING_SECONDS.
FUZZ_SECONDS ?= 45
FUZZ_RTF_SECONDS ?= 20
FUZZ_WMF_SECONDS ?= 25
FUZZ_CLIPBOARD_SECONDS ?= 40
FUZZ_HTML_SECONDS ?= 20
FUZZ_RTF_SPLIT_SECONDS ?= 40
FUZZ_PICTURES_SECONDS ?= 25
FUZZ_COURSE_FILES_SECONDS ?= 25
FUZZ_PARALLEL_SECONDS ?= 10
FUZZ_FTP_LISTING_SECONDS ?= 10
fuzz: deps
	./scripts/fuzz-project-reader.sh $(FUZZ_SECONDS)
	./scripts/fuzz-rtf-reader.sh $(FUZZ_RTF_SECONDS)
	./scripts/fuzz-wmf-player.sh $(FUZZ_WMF_SECONDS)
	./scripts/fuzz-clipboard-paste.sh $(FUZZ_CLIPBOARD_SECONDS)
	./scripts/fuzz-html-side.sh $(FUZZ_HTML_SECONDS)
	./scripts/fuzz-rtf-split.sh $(FUZZ_RTF_SPLIT_SECONDS)
	./scripts/fuzz-pictures.sh $(FUZZ_PICTURES_SECONDS)
	./scripts/fuzz-course-files.sh $(FUZZ_COURSE_FILES_SECONDS)
	./scripts/fuzz-parallel-load.sh $(FUZZ_PARALLEL_SECONDS)
	./scripts/fuzz-ftp-listing.sh $(FUZZ_FTP_LISTING_SECONDS)

# Renders for review, into build/render/*.png, the templates named in
# TEMPLATES (resource ids, comma-separated) and every dialog and window the
# test suites render: each test program whose sources read LXR_RENDER_DIR
# runs its Render* tests, so a new render test needs no line here. The FTP
# dialog is rendered once more at 1.5x.
TEMPLATES ?= 25839,100
RENDER_PROGRAMS = $(sort $(foreach f,$(shell grep -rl LXR_RENDER_DIR tests --include=*.cpp),test_$(word 2,$(subst /, ,$(f)))))
render: test-config
	cmake --build $(TEST_DIR) -j $(JOBS) --target $(RENDER_PROGRAMS) tovres
	mkdir -p build/render
	for p in $(RENDER_PROGRAMS); do \
	  LXR_RENDER_DIR=$(abspath build/render) LXR_RENDER_TEMPLATES=$(TEMPLATES) QT_QPA_PLATFORM=offscreen \
	    LSAN_OPTIONS=suppressions=$(abspath tests/lsan.supp) $(TEST_DIR)/bin/$$p --gtest_filter='Render*:*.Render*' || exit 1; \
	done
	LXR_RENDER_DIR=$(abspath build/render) QT_SCALE_FACTOR=1.5 QT_QPA_PLATFORM=offscreen \
	  LSAN_OPTIONS=suppressions=$(abspath tests/lsan.supp) $(TEST_DIR)/bin/test_ui --gtest_filter='RenderTest.FtpDialogAtItsSize'
	@ls build/render

clean:
	rm -rf build
