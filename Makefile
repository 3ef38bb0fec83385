# Convenience wrapper around CMake.
PREFIX ?= /usr/local
DESTDIR ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 4)
BUILD ?= build
ASAN_BUILD ?= build-asan
CLANG_BUILD ?= build-clang
INSTALL_BUILD ?= build-install
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
CMAKE_FLAGS ?=

.PHONY: all build demo doc check check-sanitize check-clang check-generated test install clean fuzz fuzz-smoke

all: build

build:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

# Formats the sample document to the terminal.
demo: build
	@sh tools/demo.sh $(BUILD)

# The user's guide, typeset by the system: doc/guide.ps, doc/guide.pdf
# (through Ghostscript), doc/guide.html with its images in doc/guide-img and
# doc/guide.utf8, the terminal version.
doc: build
	sh tools/build_guide.sh $(BUILD)

check test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

check-sanitize:
	cmake -S . -B $(ASAN_BUILD) -DVEMTA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The tree built and tested with clang (a debug build: it checks that clang
# compiles the code without warnings and that the tests pass).
check-clang:
	cmake -S . -B $(CLANG_BUILD) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS)
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	ctest --test-dir $(CLANG_BUILD) --output-on-failure -j $(JOBS)

# Regenerating the generated data gives the committed files.
check-generated:
	sh tools/check-generated.sh

# The fuzz targets (clang, libFuzzer): every program built for coverage in
# $(FUZZ_BUILD), a driver per reader in $(FUZZ_BUILD)/fuzz, with seeds and
# dictionaries from the tests and the sources.
fuzz:
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVEMTA_FUZZ=ON -DVEMTA_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	python3 tools/fuzz_corpus.py $(FUZZ_BUILD)

# Each fuzz target for FUZZ_SECONDS (60), several at once.
fuzz-smoke: fuzz
	sh tools/fuzz_run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(JOBS)

# Installs from a build directory of its own, configured for PREFIX, so that
# the developer's build/ keeps its settings; the guide is typeset with its
# programs and installed under PREFIX/share/doc/vemta.
install:
	cmake -S . -B $(INSTALL_BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX) -DVEMTA_PREFIX=$(PREFIX) -DVEMTA_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(INSTALL_BUILD) -j $(JOBS)
	sh tools/build_guide.sh $(INSTALL_BUILD)
	DESTDIR=$(DESTDIR) cmake --install $(INSTALL_BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(CLANG_BUILD) $(INSTALL_BUILD) $(FUZZ_BUILD)
